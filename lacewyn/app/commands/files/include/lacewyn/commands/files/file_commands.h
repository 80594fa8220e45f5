#pragma once
// The document's project-file and picture-input commands: Save, Save As, pictures from disk,
// scanner, other TWAIN source, camera card and clipboard, the TWAIN settings, and the picture a
// TWAIN transfer delivers. They install the registry's picture sources as the document's, and
// reach the windows only through the host below and the document's UI.
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/files/registry_picture_input.h>
#include <lacewyn/document/archive/work_area_stream.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace platform {
class FileOps;
}

namespace lacewyn {

class CLacewyn40Doc;
class ServiceRegistry;

struct FileCommandHost {
    // The save-file prompt of the projects folder: the proposed name in, the chosen path out;
    // false when cancelled. Without it Save As cannot ask and does nothing.
    std::function<bool(QString &path)> askSaveName{};
    // The framework's save question before the project is replaced; false when cancelled.
    // Without it the project is replaced unasked.
    std::function<bool()> saveModified{};
    // Runs a command once the current event is done.
    std::function<void(int id)> postCommand{};
    // Parent of the dialogs; may be null.
    QWidget *mainWindow = nullptr;
    // The file calls of project saving; null is the system's.
    platform::FileOps *fileOps = nullptr;
};

class FileCommands {
public:
    FileCommands(CLacewyn40Doc &doc, const ServiceRegistry &services, FileCommandHost host);
    ~FileCommands();
    FileCommands(const FileCommands &) = delete;
    FileCommands &operator=(const FileCommands &) = delete;

    // Every command of this group with its handler; the acquisition and picture-file commands are
    // gated by their services.
    std::vector<CommandRegistration> Registrations();
    // Runs a command of this group without asking its rules; false for any other id. Never
    // throws: failures are shown.
    bool Run(int id);

    void Save();
    void SaveAs();
    void OpenPictureFromDisk();
    // The scanner (true) or the other TWAIN source named in the profile.
    void AcquireFromTwain(bool scanner);
    void OpenPictureFromCamera();
    void TwainSettings();
    void PastePicture();
    // The picture of a TWAIN transfer (a packed DIB, empty after a failed one) and the file to
    // delete, which is deleted whatever happens. Answers 1 when the picture became the project's.
    // Never throws.
    int AcceptPicture(const QByteArray &dib, const QString &fileToDelete);
    // A memory transfer's picture, already 24-bit colour or 8-bit grey; same outcome.
    int AcceptPicture(WAPtr picture);
    // The common part of pasting and accepting: after the save question the project is replaced
    // by the picture, shown whole at 1:2 for editing. False when the user cancelled.
    bool TakePicture(WAPtr picture, int origin);

private:
    int AcceptTransferred(const std::function<WAPtr()> &make);
    platform::FileOps &Ops() const;

    CLacewyn40Doc &doc_;
    const ServiceRegistry &services_;
    FileCommandHost host_;
    RegistryPictureInput input_;
};

} // namespace lacewyn
