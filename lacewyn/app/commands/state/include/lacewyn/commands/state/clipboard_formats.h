#pragma once
// Which formats the clipboard offers, kept up to date without asking in idle passes. On X11,
// asking the clipboard's owner for its formats is a round trip to another program that can
// stall, so the two flags are read when the clipboard announces a change and once more when a
// menu opens; update passes read only the cached flags.
#include <QObject>

class QClipboard;

namespace lacewyn {

class __attribute__((visibility("default"))) ClipboardFormats : public QObject {
    Q_OBJECT
public:
    // Reads the flags now and again at every change of the clipboard; null: the application's.
    explicit ClipboardFormats(QClipboard *clipboard = nullptr);

    // Asks the clipboard again (a menu is opening).
    void Refresh();
    bool HasPattern() const { return pattern_; }
    bool HasImage() const { return image_; }
    // How often the clipboard was asked.
    int Queries() const { return queries_; }

private:
    QClipboard *clipboard_;
    bool pattern_ = false;
    bool image_ = false;
    int queries_ = 0;
};

} // namespace lacewyn
