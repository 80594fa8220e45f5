#pragma once
// The browser's tests: pictures in a folder, a fake open dialog and the event loop's turns.
#include "../../src/browse_dialog_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <string>

namespace imgxio::test {

class FakeDialogView : public BrowseDialogView {
public:
    explicit FakeDialogView(QString folder) : folder(std::move(folder)) {}
    QString Folder() const override { return folder; }
    QStringList Files() const override { return ListFolder(folder, {QStringLiteral("*")}); }
    QStringList SelectedFiles() const override { return selected; }
    void SetFileNameText(const QString &text) override { nameText = text; }
    void PostOk() override { ++oks; }

    QString folder;
    QStringList selected;
    QString nameText;
    int oks = 0;
};

inline void SavePicture(const std::string &path, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    image.save(QString::fromStdString(path), "PNG");
}

// Lets the browser make its queued thumbnails.
inline void TurnEventLoop(int turns = 50) {
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
}

} // namespace imgxio::test
