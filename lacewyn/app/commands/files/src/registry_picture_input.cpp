/*
 * Forwards the document's requests for pictures to the registered services. The service is looked
 * up at each call and not kept, so the answer follows what the registry holds at that moment.
 */
#include <lacewyn/commands/files/registry_picture_input.h>

#include <lacewyn/commands/files/acquisition_services.h>
#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/service_registry.h>

namespace lacewyn {

KvWA2000::Ptr<KvWA2000::WA> RegistryPictureInput::ReadImageFile(const QString &path, int typeMask) {
    PictureFileService *files = services_.Find<PictureFileService>();
    // Null is also the answer for an unreadable file, so callers need no separate case for an
    // absent service.
    return files ? files->ReadPicture(owner_, path, typeMask) : nullptr;
}

std::vector<std::pair<QString, QString>> RegistryPictureInput::ReadFormats() {
    PictureFileService *files = services_.Find<PictureFileService>();
    return files ? files->ReadFormats() : std::vector<std::pair<QString, QString>>{};
}

QString RegistryPictureInput::AskOpenFileName(const QString &folder, const QString &filter) {
    PictureFileService *files = services_.Find<PictureFileService>();
    // An absent service looks like a cancelled dialog.
    return files ? files->AskOpenPicture(owner_, folder, filter) : QString();
}

std::vector<std::string> RegistryPictureInput::TwainSources() {
    TwainAcquisitionService *twain = services_.Find<TwainAcquisitionService>();
    return twain ? twain->Sources() : std::vector<std::string>{};
}

void RegistryPictureInput::TwainAcquireFrom(const std::string &product) {
    // Without the service no acquisition starts, so no picture will arrive.
    if (TwainAcquisitionService *twain = services_.Find<TwainAcquisitionService>())
        twain->AcquireFrom(product);
}

} // namespace lacewyn
