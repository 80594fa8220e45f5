/*
 * Reads, lists, asks for and writes picture files on behalf of the picture commands. Reading
 * passes through a sink that collects the decoded picture, and writing wraps the work area in a
 * source that the writers pull from. No state is kept between calls, and the owner window is
 * passed in each time.
 */
#include <lacewyn/startup/program_picture_files.h>

#include <lacewyn/input/picture_dialogs.h>
#include <lacewyn/input/picture_file_extras.h>
#include <lacewyn/input/picture_files.h>
#include <lacewyn/input/sinks.h>

#include <QFileDialog>
#include <QFileInfo>

namespace lacewyn {

namespace {
// The JPEG writer's quality for saved pictures.
constexpr int kPictureJpegQuality = 90;
} // namespace

WAPtr ProgramPictureFiles::ReadPicture(QWidget *owner, const QString &path, int typeMask) {
    CReadFileWA sink;
    if (!::ReadImageFile(&sink, owner, path, typeMask, nullptr, nullptr, 0))
        return {};
    // The sink creates a whole work area behind its writable view.
    const KvWA2000::Ptr<KvWA2000::ReadWriteWA> picture = sink.TakePicture();
    // The cast gives null when there is no picture or it is not a whole work area, so an empty
    // result can also follow a successful read.
    return WAPtr(dynamic_cast<KvWA2000::WA *>(picture.get()));
}

std::vector<std::pair<QString, QString>> ProgramPictureFiles::ReadFormats() {
    std::vector<std::pair<QString, QString>> formats;
    // Called without a buffer, the function only reports the length it needs.
    const int length = ImExp_FillReadFormatsInfoW(nullptr, 0);
    if (length <= 0)
        return formats;
    // Two extra zero characters keep the list terminated: a length of 100 gives a buffer of 102.
    std::wstring list(static_cast<size_t>(length) + 2, L'\0');
    ImExp_FillReadFormatsInfoW(list.data(), static_cast<unsigned>(list.size()));
    for (const platform::FormatEntry &entry : platform::ParseFormatList(list))
        formats.emplace_back(entry.name, entry.patterns.join(u';'));
    return formats;
}

QString ProgramPictureFiles::AskOpenPicture(QWidget *owner, const QString &folder, const QString &filter) {
    return QFileDialog::getOpenFileName(owner, {}, folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

bool ProgramPictureFiles::AskSavePicture(QWidget *owner, QString &path) {
    return AskSaveImageFile(path, owner);
}

bool ProgramPictureFiles::WritePicture(QWidget *owner, KvWA2000::WA &picture, const QString &path,
                                       const QString &sourcePicture) {
    CWriteFileWA source(&picture);
    // A JPEG keeps the photograph's EXIF block; other formats go through the converters.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Starts at 0 so that a format left unset does not take the JPEG path.
    int format = 0;
    source.GetFormat(0, 0, &format);
    // The suffix was lowered first, so "ROSE.JPG" matches too; a JPEG whose work area reports
    // another format uses the general writer below.
    if ((suffix == u"jpg" || suffix == u"jpeg") && format == 16)
        return SaveJpegFile(&source, path, sourcePicture, 0, kPictureJpegQuality) != 0;
    int slot = 0;
    return WriteImageFileTo(&source, owner, path, &slot, nullptr, nullptr, 1) != 0;
}

} // namespace lacewyn
