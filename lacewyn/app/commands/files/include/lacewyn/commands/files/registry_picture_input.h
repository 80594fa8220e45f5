#pragma once
// The document's picture sources served by the services present in the registry: picture files
// and TWAIN sources. An absent service reads nothing and lists no source.
#include <lacewyn/document/view/picture_input.h>

class QWidget;

namespace lacewyn {

class ServiceRegistry;

class RegistryPictureInput : public PictureInput {
public:
    // owner parents the dialogs; may be null.
    RegistryPictureInput(const ServiceRegistry &services, QWidget *owner)
        : services_(services), owner_(owner) {}

    KvWA2000::Ptr<KvWA2000::WA> ReadImageFile(const QString &path, int typeMask) override;
    std::vector<std::pair<QString, QString>> ReadFormats() override;
    QString AskOpenFileName(const QString &folder, const QString &filter) override;
    std::vector<std::string> TwainSources() override;
    void TwainAcquireFrom(const std::string &product) override;

private:
    const ServiceRegistry &services_;
    QWidget *owner_;
};

} // namespace lacewyn
