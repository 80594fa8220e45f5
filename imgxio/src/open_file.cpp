// Choosing a picture to read: the open-file calls and the dialog class.
#include "errors.h"
#include "open_dialog_hook.h"
#include "open_filters.h"
#include "registry.h"
#include "text.h"

#include <imgxio/file_open_dialog.h>
#include <imgxio/imgxio.h>

#include <QFileDialog>
#include <QFileInfo>

#include <cstring>

namespace imgxio {

namespace {

// Both limits count the terminator, so the longest accepted path has 259 bytes, or 519 wide
// characters.
constexpr size_t kNarrowPathRoom = 260;
constexpr size_t kWidePathRoom = 520;

// What the user settled on. The reader belongs to the registry and is null when the chosen filter
// stands for no single reader.
struct OpenChoice {
    QString path;
    const ConverterEntry *reader = nullptr;
};

// Sets the dialog up over the filters; false when there is no reader to offer.
bool PrepareOpenDialog(QFileDialog &dialog, const OpenFilters &filters, const QString &initialName,
                       bool withButtons) {
    Registry &registry = TheRegistry();
    // The hook needs Qt's own widgets, since it adds a row to the dialog's layout and looks up its
    // name box. Qt wants options set before other properties.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters.filters);
    // The index is valid even with no readers, because BuildOpenFilters always adds "All Graphic
    // Files".
    dialog.selectNameFilter(filters.filters[filters.preferred]);
    const QString folder = QString::fromStdString(registry.Setting("Settings", "OpenDir"));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    // This follows the folder on purpose: a name with a full path moves the dialog to its own
    // folder, overriding the remembered one.
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    // The dialog owns the hook as its child and deletes it, so the pointer needn't be kept.
    if (withButtons)
        new OpenDialogHook(dialog);
    return true;
}

OpenChoice ChosenFile(const QFileDialog &dialog, const OpenFilters &filters) {
    OpenChoice choice;
    if (!dialog.selectedFiles().isEmpty())
        choice.path = dialog.selectedFiles().first();
    // The dialog reports its filter as text, so the entry is found again by its string. Filters
    // and readers run in parallel, so one index serves both; of two equal filter texts the first
    // wins.
    const qsizetype index = filters.filters.indexOf(dialog.selectedNameFilter());
    if (index >= 0)
        choice.reader = filters.readers[static_cast<size_t>(index)];
    return choice;
}

// Stores the folder and format for the next dialog. A null reader stores an empty format, which
// BuildOpenFilters later reads as "All Graphic Files". The slash is added only if missing, so the
// root folder stays "/".
void RememberChoice(const OpenChoice &choice, bool folderWithSlash) {
    Registry &registry = TheRegistry();
    QString folder = QFileInfo(choice.path).absolutePath();
    if (folderWithSlash && !folder.endsWith(u'/'))
        folder += u'/';
    registry.SetSetting("Settings", "OpenDir", folder.toStdString());
    registry.SetSetting("Settings", "OpenFormat", choice.reader ? choice.reader->info.description : "");
}

// The open dialog over the readers; `name` gives the first name and receives the choice.
int SelectFileToRead(QWidget *owner, std::string &name, bool withButtons, bool wide) {
    Registry &registry = TheRegistry();
    // An empty registry is reported before any dialog appears, and the caller gets the same 0 as
    // for a cancel.
    if (registry.Converters().empty()) {
        Report(owner, Own(kConvertersMisconfigured), "", nullptr);
        return 0;
    }
    const OpenFilters filters = BuildOpenFilters(registry, name, registry.Setting("Settings", "OpenFormat"),
                                                 GoneFormat::FirstEntry, false);
    QFileDialog dialog(owner);
    PrepareOpenDialog(dialog, filters, QString::fromStdString(name), withButtons);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    const OpenChoice choice = ChosenFile(dialog, filters);
    if (choice.path.isEmpty())
        return 0;
    const std::string chosen = choice.path.toStdString();
    // The caller's buffer holds 260 bytes (520 wide characters): a longer path is refused whole.
    const bool fits =
        wide ? choice.path.toStdWString().size() < kWidePathRoom : chosen.size() < kNarrowPathRoom;
    if (!fits) {
        Report(owner, Own(kConvCannotOpen), chosen, nullptr);
        return 0;
    }
    // Settings change only once the path is known to fit, so a cancelled or refused choice leaves
    // the last folder and format alone.
    RememberChoice(choice, wide);
    name = chosen;
    return 1;
}

} // namespace

} // namespace imgxio

using namespace imgxio;

// Common path of the narrow calls. The buffer is both input and output: its text becomes the
// suggested name, and on 0 it is left untouched. It must have room for 260 bytes.
static int SelectFileToReadNarrow(QWidget *owner, char *fileName, bool withButtons) {
    if (!fileName)
        return 0;
    // The read stops after 259 bytes, so a buffer without a terminator isn't overrun.
    std::string name(fileName, strnlen(fileName, kNarrowPathRoom - 1));
    if (!SelectFileToRead(owner, name, withButtons, false))
        return 0;
    CopyField(fileName, kNarrowPathRoom, name);
    return 1;
}

int ImExp_SelectFileToRead(QWidget *owner, char *fileName) {
    return SelectFileToReadNarrow(owner, fileName, true);
}

// Wide counterpart, which works on UTF-8 in between. The incoming name must be terminated, as no
// limit is passed for it, and the buffer must hold 520 wide characters.
static int SelectFileToReadWide(QWidget *owner, wchar_t *fileName, bool withButtons) {
    if (!fileName)
        return 0;
    std::string name = ToUtf8(fileName);
    if (!SelectFileToRead(owner, name, withButtons, true))
        return 0;
    const std::wstring wide = ToWide(name);
    // The extra character is the terminator. SelectFileToRead has already refused paths of 520
    // wide characters or more, which bounds this copy.
    std::wmemcpy(fileName, wide.c_str(), wide.size() + 1);
    return 1;
}

int ImExp_SelectFileToReadW(QWidget *owner, wchar_t *fileName) {
    return SelectFileToReadWide(owner, fileName, true);
}

int ImExp_SelectFileToReadNoTemplate(QWidget *owner, char *fileName) {
    return SelectFileToReadNarrow(owner, fileName, false);
}

int ImExp_SelectFileToReadNoTemplate(QWidget *owner, wchar_t *fileName) {
    return SelectFileToReadWide(owner, fileName, false);
}

// The selection writes its path into fileName, and the read then takes it from there, so the
// caller also learns which file was used. A cancel, a null buffer or a refused path returns 0
// before the sink is touched.
int ImExp_SelectFileAndRead(CAbstractReadWA *sink, QWidget *owner, char *fileName, int accepted,
                            CProgress *progress, char **passThrough, int passThroughValue) {
    if (!ImExp_SelectFileToRead(owner, fileName))
        return 0;
    return ImExp_ReadFile(sink, owner, fileName, accepted, progress, passThrough, passThroughValue);
}

int ImExp_SelectFileAndReadW(CAbstractReadWA *sink, QWidget *owner, wchar_t *fileName, int accepted,
                             CProgress *progress, char **passThrough, int passThroughValue) {
    if (!ImExp_SelectFileToReadW(owner, fileName))
        return 0;
    return ImExp_ReadFileW(sink, owner, fileName, accepted, progress, passThrough, passThroughValue);
}

// Only the file name and the parent are used; the unnamed parameters are accepted and ignored. A
// null name counts as empty.
CKVFileOpenDlg::CKVFileOpenDlg(int, const char *, const char *fileName, unsigned long, const char *,
                               QWidget *parent)
    : QFileDialog(parent), initialName_(QString::fromUtf8(fileName ? fileName : "")) {}

CKVFileOpenDlg::~CKVFileOpenDlg() = default;

// Returns 1 for a chosen file, 2 when the dialog is cancelled or yields no path, and 0 when no
// converters are registered. Unlike the function calls, it sets no length limit, because the path
// stays in a QString.
int CKVFileOpenDlg::DoModal() {
    Registry &registry = TheRegistry();
    if (registry.Converters().empty()) {
        Report(parentWidget(), Own(kConvertersMisconfigured), "", nullptr);
        return 0;
    }
    // If the stored format is gone, this dialog falls back to "All Graphic Files", where
    // SelectFileToRead takes the first entry.
    const OpenFilters filters =
        BuildOpenFilters(registry, initialName_.toStdString(), registry.Setting("Settings", "OpenFormat"),
                         GoneFormat::AllFiles, m_bAviEntry);
    PrepareOpenDialog(*this, filters, initialName_, true);
    if (exec() != QDialog::Accepted)
        return 2;
    const OpenChoice choice = ChosenFile(*this, filters);
    if (choice.path.isEmpty())
        return 2;
    RememberChoice(choice, false);
    // Set only on success, so a cancel leaves the earlier path in place.
    pathName_ = choice.path;
    return 1;
}
