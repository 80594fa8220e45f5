/*
 * Carries out the file and picture commands on one document. Pictures from disk and camera go
 * through the document's own OpenPicture, while pasted and transferred ones end in TakePicture,
 * which replaces the project. A TWAIN command just starts the acquisition; the picture comes back
 * later through AcceptPicture, and the document's m_bContinueWizard tells then whether a wizard is
 * waiting for it. While the object lives, its input_ serves as the document's picture source.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/files/file_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/command_failure.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/files/acquisition_services.h>
#include <lacewyn/commands/files/file_command_ids.h>
#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/files/project_documents.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/document/doc/dib_import.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/picture/dib_to_wa.h>

#include <platform/atomicfile/file_ops.h>
#include <platform/waitcursor/wait_cursor.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace lacewyn {

using namespace file_commands;

namespace {

// The step shown for a new picture when the document does not have the standard look.
constexpr int kPictureStep = 1;

// The file named with a transferred picture goes whatever becomes of the picture.
class FileRemover {
public:
    explicit FileRemover(const QString &path) : path_(path) {}
    ~FileRemover() {
        // An empty path means that the transfer left no file. The result of the removal is not
        // looked at.
        if (!path_.isEmpty())
            QFile::remove(path_);
    }
    FileRemover(const FileRemover &) = delete;
    FileRemover &operator=(const FileRemover &) = delete;

private:
    // A reference, not a copy: the string must outlive the remover, as AcceptPicture's parameter
    // does.
    const QString &path_;
};

// The clipboard's picture as a work area; null without one.
WAPtr ClipboardPicture() {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return nullptr;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // The clipboard can announce an image that does not convert, which gives a null QImage.
    if (image.isNull())
        return nullptr;
    return CreateWAFromGlobalDib(PackedDibFromImage(image), 1);
}

} // namespace

// input_ takes the window from host_, not from the moved-from parameter. This works because the
// class declares host_ before input_. The document and the services are held by reference and must
// outlive this object.
FileCommands::FileCommands(CLacewyn40Doc &doc, const ServiceRegistry &services, FileCommandHost host)
    : doc_(doc), services_(services), host_(std::move(host)), input_(services, host_.mainWindow) {
    doc_.m_pInput = &input_;
}

FileCommands::~FileCommands() {
    // If another source has been installed since, it stays. Otherwise the document would keep a
    // pointer to the dying input_.
    if (doc_.m_pInput == &input_)
        doc_.m_pInput = nullptr;
}

// The handlers capture this, so the list must not be used after the object is gone. Save, Save As
// and paste carry no gate, as they need no service.
std::vector<CommandRegistration> FileCommands::Registrations() {
    const CommandRow::Gate twain = services_.GateFor<TwainAcquisitionService>();
    return {
        {kSaveProject, {.run = [this](int) { Save(); }}},
        {kSaveProjectAs, {.run = [this](int) { SaveAs(); }}},
        {kPictureFromDisk,
         {.run = [this](int) { OpenPictureFromDisk(); }, .service = services_.GateFor<PictureFileService>()}},
        {kPictureFromScanner, {.run = [this](int) { AcquireFromTwain(true); }, .service = twain}},
        {kPictureFromOtherTwain, {.run = [this](int) { AcquireFromTwain(false); }, .service = twain}},
        {kPictureFromCamera,
         {.run = [this](int) { OpenPictureFromCamera(); },
          .service = services_.GateFor<CameraCardService>()}},
        {kTwainSettings,
         {.run = [this](int) { TwainSettings(); }, .service = services_.GateFor<TwainSettingsService>()}},
        {kPastePicture, {.run = [this](int) { PastePicture(); }}},
    };
}

// The list is built anew for each call, and failures go to the document's failure report.
bool FileCommands::Run(int id) {
    return RunRegistered(Registrations(), id, DocumentFailureReport(doc_));
}

platform::FileOps &FileCommands::Ops() const {
    return host_.fileOps ? *host_.fileOps : platform::FileOps::System();
}

void FileCommands::Save() {
    // A document without a path has no file yet, so saving it must ask for a name first.
    if (doc_.GetPathName().isEmpty())
        return SaveAs();
    platform::WaitCursor wait;
    SaveDocumentUnder(doc_, doc_.GetPathName(), Ops());
}

void FileCommands::SaveAs() {
    QString name = ProposedProjectName(doc_);
    // The prompt overwrites the proposal in name with the user's choice.
    if (!host_.askSaveName || !host_.askSaveName(name))
        return;
    // Set up after the prompt has closed, so the dialog itself does not run under the wait cursor.
    platform::WaitCursor wait;
    // A failed save leaves whatever file had the name as it was: nothing is deleted here.
    SaveDocumentUnder(doc_, name, Ops());
}

void FileCommands::OpenPictureFromDisk() {
    doc_.OpenPicture(QString());
}

// Tries the remembered source first. If that does not start, the settings dialog runs once and the
// source is tried again; a second failure ends the command.
void FileCommands::AcquireFromTwain(bool scanner) {
    // A picture asked for here belongs to no wizard, so its arrival must not continue one.
    doc_.m_bContinueWizard = 0;
    const QString key = scanner ? QStringLiteral("SCANNER") : QStringLiteral("OTHER");
    // The settings dialog keeps the scanner in the options, which reach the profile at exit.
    auto profileSource = [&key, scanner] {
        return scanner ? App().Options().twainScanner
                       : App().Settings().GetProfileString(QStringLiteral("TWAIN"), key);
    };
    if (doc_.AcquireFromTwainSource(profileSource()))
        return;
    TwainSettingsService *settings = services_.Find<TwainSettingsService>();
    if (!settings || !settings->Run(host_.mainWindow, scanner ? 0 : 2))
        return;
    // Read again, since the dialog may have changed the name.
    const QString source = profileSource();
    if (doc_.AcquireFromTwainSource(source))
        doc_.m_strTwainSource = source;
}

void FileCommands::OpenPictureFromCamera() {
    doc_.m_bContinueWizard = 0;
    // Run does not ask the gate, so the service can be absent here even though the menu command
    // would be disabled.
    CameraCardService *cards = services_.Find<CameraCardService>();
    if (!cards)
        return;
    const QString folder = cards->FindCameraCardFolder();
    if (!folder.isEmpty())
        doc_.OpenPicture(folder);
}

void FileCommands::TwainSettings() {
    if (TwainSettingsService *settings = services_.Find<TwainSettingsService>())
        settings->Run(nullptr, -1);
}

void FileCommands::PastePicture() {
    platform::WaitCursor wait;
    // Without a usable picture the project stays as it is and no save question appears.
    if (WAPtr picture = ClipboardPicture())
        TakePicture(std::move(picture), PICTURE_FROM_CLIPBOARD);
}

int FileCommands::AcceptPicture(const QByteArray &dib, const QString &fileToDelete) {
    // Made before the conversion, so the file goes on every way out: bad data, a cancelled
    // question or success.
    const FileRemover remover(fileToDelete);
    return AcceptTransferred([&dib] {
        const auto *bytes = reinterpret_cast<const uint8_t *>(dib.constData());
        return WAPtr(DIBToWA(std::span<const uint8_t>(bytes, static_cast<size_t>(dib.size()))).get());
    });
}

int FileCommands::AcceptPicture(WAPtr received) {
    // The move empties received, so the function can deliver once; AcceptTransferred calls it
    // once.
    return AcceptTransferred([&received] { return std::move(received); });
}

// Both AcceptPicture forms end here and differ in how make yields the picture. The answer stays 0
// for a null picture, a cancelled question or a failure before the project was replaced.
int FileCommands::AcceptTransferred(const std::function<WAPtr()> &make) {
    int taken = 0;
    // The transfer arrives after the acquisition command has run: its failures are shown here.
    RunReportingFailure(
        kPictureFromScanner,
        [&](int) {
            WAPtr picture = make();
            if (!picture || !TakePicture(std::move(picture), PICTURE_FROM_TWAIN))
                return;
            // Set before the wizard is continued: by then the picture is the project's, even if
            // posting fails.
            taken = 1;
            if (doc_.m_bContinueWizard && host_.postCommand)
                host_.postCommand(kContinueWizard);
        },
        DocumentFailureReport(doc_));
    return taken;
}

bool FileCommands::TakePicture(WAPtr picture, int origin) {
    // An empty project is replaced unasked. The question comes before the first change, so
    // cancelling leaves the document whole.
    if ((doc_.m_pPicture || doc_.m_pStitchImage) && host_.saveModified && !host_.saveModified())
        return false;
    // Also for an empty project: the picture must not be saved over the file the project came from.
    doc_.DeleteContents();
    doc_.SetTitle(App().LoadString(kUntitledStringId));
    // With the path empty, the next Save turns into Save As: after pasting over an opened
    // rose.cse, the user is asked for a new name.
    doc_.SetPathName(QString());
    doc_.SetModifiedFlag(false);
    doc_.m_strPicturePath.clear();
    doc_.m_pPicture = std::move(picture);
    doc_.m_nPictureOrigin = origin;
    doc_.m_pStitchImage = nullptr;
    doc_.m_pSecondPlane = nullptr;
    doc_.RemoveAllLayers();
    doc_.m_nDisplayMode = DISPLAY_PICTURE;
    doc_.UpdateAllViewLayouts();
    doc_.UpdateAllViews();
    doc_.ZoomViewsToHalf();
    // The standard look goes straight to editing, the other looks to the picture step.
    if (doc_.IsStandardLook())
        doc_.Ui().SendCommand(kStartEditing);
    else
        doc_.GoToStep(kPictureStep);
    if (App().Options().palettesNavigator)
        doc_.ShowNavigator(1);
    return true;
}

} // namespace lacewyn
