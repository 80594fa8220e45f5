#pragma once
// The document's picture sources in the program: picture files through the program's image
// reader and the import library's formats. No TWAIN source is offered yet.
#include <lacewyn/document/view/picture_input.h>

class QWidget;

namespace lacewyn {

class ProgramPictureInput : public PictureInput {
public:
    // owner parents the reader's messages and the open dialog; may be null.
    explicit ProgramPictureInput(QWidget *owner = nullptr) : owner_(owner) {}
    void SetOwner(QWidget *owner) { owner_ = owner; }

    KvWA2000::Ptr<KvWA2000::WA> ReadImageFile(const QString &path, int typeMask) override;
    std::vector<std::pair<QString, QString>> ReadFormats() override;
    QString AskOpenFileName(const QString &folder, const QString &filter) override;
    std::vector<std::string> TwainSources() override { return {}; }
    void TwainAcquireFrom(const std::string &) override {}

private:
    QWidget *owner_;
};

} // namespace lacewyn
