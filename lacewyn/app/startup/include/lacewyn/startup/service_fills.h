#pragma once
// Start-up's fill of the service registry: one function per family of services, each providing
// what the program has of that family and nothing for what it lacks. FillServices calls them
// all; a new family adds its function here and one call there.
class QWidget;

namespace lacewyn {

class ServiceRegistry;
class TwainSession;

// Picture files through the program's image reader and the import library's formats.
void FillPictureFileServices(ServiceRegistry &registry);
// Camera cards and the TWAIN settings dialog; with the program's TWAIN session also acquisition
// from the sources, whose names the settings dialog then lists.
void FillAcquisitionServices(ServiceRegistry &registry, TwainSession *twain = nullptr);
// The stored-piece library's chooser and save-name dialogs.
void FillPieceLibraryServices(ServiceRegistry &registry);

// Every family: the ones above and the picture operations and picture saving.
void FillServices(ServiceRegistry &registry, TwainSession *twain = nullptr);

} // namespace lacewyn
