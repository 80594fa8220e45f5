/*
 * Registers the program's implementations of the picture, acquisition and piece library services.
 * FillServices() runs all the groups, and each group can also be filled by itself.
 */
#include <lacewyn/startup/service_fills.h>

#include <lacewyn/commands/picture/picture_services.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/startup/program_acquisition.h>
#include <lacewyn/startup/program_picture_files.h>
#include <lacewyn/startup/program_piece_dialogs.h>

namespace lacewyn {

void FillPictureFileServices(ServiceRegistry &registry) {
    registry.Provide<PictureFileService>(std::make_shared<ProgramPictureFiles>());
}

void FillAcquisitionServices(ServiceRegistry &registry, TwainSession *twain) {
    registry.Provide<CameraCardService>(std::make_shared<ProgramCameraCards>());
    // Stays empty without a TWAIN session; the acquisition service is then not registered, while
    // camera cards and the settings service still are.
    std::shared_ptr<ProgramTwainAcquisition> acquisition;
    if (twain) {
        acquisition = std::make_shared<ProgramTwainAcquisition>(*twain);
        registry.Provide<TwainAcquisitionService>(acquisition);
    }
    // The settings get a raw pointer, null without a session, which does not keep the acquisition
    // alive; the registry's shared pointer does that.
    registry.Provide<TwainSettingsService>(std::make_shared<ProgramTwainSettings>(acquisition.get()));
}

void FillPieceLibraryServices(ServiceRegistry &registry) {
    registry.Provide<PieceChooserService>(std::make_shared<ProgramPieceChooser>());
    registry.Provide<PieceSaveNameService>(std::make_shared<ProgramPieceSaveName>());
}

void FillServices(ServiceRegistry &registry, TwainSession *twain) {
    FillPictureFileServices(registry);
    FillAcquisitionServices(registry, twain);
    FillPieceLibraryServices(registry);
    ProvidePictureServices(registry);
}

} // namespace lacewyn
