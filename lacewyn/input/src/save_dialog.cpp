/*
 * Runs the save dialog for a picture: it offers the formats imgxio can write, proposes a name and
 * folder, and keeps the extension in step with the chosen type. DoModal builds entries_ and
 * filters_ in the same order, so one index serves both, and OnTypeChange relies on that when a
 * filter is picked. After acceptance the path is stored and its folder goes to the settings, where
 * the next dialog starts.
 */
#include <lacewyn/input/picture_dialogs.h>

#include <imgxio/imgxio.h>
#include <kvwa/kvwa.h>
#include <lacewyn/appcontext.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

namespace {

constexpr int kUntitledStringId = 61443;
const QString kFilesSection = QStringLiteral("FILES");
const QString kSaveDirKey = QStringLiteral("DEFAULTSAVEDIR");

// "*.JPG" gives "JPG".
QString PatternExtension(const QString &pattern) {
    return pattern.startsWith(QStringLiteral("*.")) ? pattern.mid(2) : QString();
}

// The extension after the last dot of the name (not of its folders), without the dot.
QString NameExtension(const QString &name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot that opens the name does not count: in "pics/.jpg" slash is 4 and dot is 5, which is
    // not above 5. "v1.2/photo" has no extension either, since its dot lies before the slash.
    return dot > slash + 1 ? name.mid(dot + 1) : QString();
}

std::wstring SaveFormatList() {
    // The first call, without a buffer, only asks for the length; the second fills the text. The
    // buffer is zeroed and two characters longer than the answer.
    const int length = ImExp_FillSaveFormatsInfoExW(nullptr, 0, WA_RGB);
    if (length <= 0)
        return {};
    std::wstring list(static_cast<size_t>(length) + 2, L'\0');
    ImExp_FillSaveFormatsInfoExW(list.data(), static_cast<unsigned>(list.size()), WA_RGB);
    return list;
}

QString InitialSaveFolder() {
    const QString remembered = lacewyn::App().Settings().GetProfileString(kFilesSection, kSaveDirKey);
    if (!remembered.isEmpty())
        return remembered;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Only this fallback folder is created when missing; a remembered one is returned as stored.
    QDir().mkpath(pictures);
    return pictures;
}

} // namespace

CMySaveFileDlg::CMySaveFileDlg(QString fileName, QWidget *parent)
    : dialog_(parent), fileName_(std::move(fileName)) {
    // OnTypeChange looks up the "fileNameEdit" child, which belongs to Qt's own dialog and is not
    // there in a native one.
    dialog_.setOption(QFileDialog::DontUseNativeDialog);
    dialog_.setAcceptMode(QFileDialog::AcceptSave);
    dialog_.setFileMode(QFileDialog::AnyFile);
    QObject::connect(&dialog_, &QFileDialog::filterSelected, &dialog_,
                     [this](const QString &filter) { OnTypeChange(filter); });
}

int CMySaveFileDlg::DoModal() {
    entries_ = platform::ParseFormatList(SaveFormatList());
    filters_.clear();
    for (const auto &entry : entries_)
        filters_.push_back(platform::DialogFilter(entry));
    dialog_.setNameFilters(filters_);

    QString name = fileName_.isEmpty() ? lacewyn::App().LoadString(kUntitledStringId) : fileName_;
    QString suffix;
    const QString typed = NameExtension(name);
    // The first format listing the typed extension wins, and the name keeps its spelling:
    // "scan.JPG" matches "*.jpg". The break leaves only the inner loop; the filled suffix ends the
    // outer one.
    for (size_t n = 0; n < entries_.size() && suffix.isEmpty() && !typed.isEmpty(); ++n)
        for (const QString &pattern : entries_[n].patterns)
            if (PatternExtension(pattern).compare(typed, Qt::CaseInsensitive) == 0) {
                dialog_.selectNameFilter(filters_[static_cast<qsizetype>(n)]);
                suffix = typed;
                break;
            }
    // No format lists the extension, or the name has none, so the first format's is used: with
    // "*.bmp" first, "scan.xyz" is offered with the extension bmp.
    if (suffix.isEmpty() && !entries_.empty() && !entries_.front().patterns.isEmpty()) {
        suffix = PatternExtension(entries_.front().patterns.front());
        name = lacewyn::input::ReplaceExtension(name, suffix);
    }
    dialog_.setDirectory(InitialSaveFolder());
    dialog_.selectFile(name);
    dialog_.setDefaultSuffix(suffix);

    const int result = dialog_.exec();
    // On cancel, path_ and the remembered folder stay as they were.
    if (result == QDialog::Accepted && !dialog_.selectedFiles().isEmpty()) {
        path_ = dialog_.selectedFiles().front();
        lacewyn::App().Settings().WriteProfileString(kFilesSection, kSaveDirKey,
                                                     QFileInfo(path_).absolutePath());
    }
    return result;
}

void CMySaveFileDlg::OnTypeChange(const QString &filter) {
    const qsizetype index = filters_.indexOf(filter);
    if (index < 0 || entries_[static_cast<size_t>(index)].patterns.isEmpty())
        return;
    const QString extension = PatternExtension(entries_[static_cast<size_t>(index)].patterns.front());
    dialog_.setDefaultSuffix(extension);
    const auto *edit = dialog_.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // An empty name field stays empty; then only the default suffix changes.
    if (edit && !edit->text().isEmpty())
        dialog_.selectFile(lacewyn::input::ReplaceExtension(edit->text(), extension));
}
