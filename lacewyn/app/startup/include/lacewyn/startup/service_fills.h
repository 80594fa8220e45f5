#pragma once
// Start-up's fill of the service registry: one function per family of services, each providing
// what the program has of that family and nothing for what it lacks. FillServices calls them
// all; a new family adds its function here and one call there.
class QWidget;

namespace lacewyn {

class ServiceRegistry;

// Picture files through the program's image reader and the import library's formats.
void FillPictureFileServices(ServiceRegistry &registry);
// The TWAIN settings dialog over the scanner sources. No acquisition from a source or camera
// card exists yet, so neither is provided.
void FillAcquisitionServices(ServiceRegistry &registry);
// The stored-piece library's chooser and save-name dialogs.
void FillPieceLibraryServices(ServiceRegistry &registry);

// Every family: the ones above and the picture operations and picture saving.
void FillServices(ServiceRegistry &registry);

} // namespace lacewyn
