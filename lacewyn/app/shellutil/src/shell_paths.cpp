/*
 * Path and file helpers: separators, extension tests, deleting and renaming, and questions about
 * the volume a path lies on. The extension tests share one case-blind comparison, and the volume
 * questions share one lookup that also works for paths not created yet. Failures are reported
 * through return values.
 */
#include <lacewyn/shellutil/shell_paths.h>

#include <platform/folders/removable_volumes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStorageInfo>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace lacewyn {
namespace {

constexpr char kSeparator = '/';

QString Extension(const QString &path) {
    // The folder part is dropped first, so a dot in a folder name is not mistaken for an
    // extension. The result keeps its dot: "a.tar.gz" gives ".gz".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool HasExtension(const QString &path, std::initializer_list<const char *> extensions) {
    const QString extension = Extension(path);
    return std::ranges::any_of(extensions, [&](const char *wanted) {
        return extension.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
    });
}

// The volume of path, or of its nearest existing folder for a path not made yet.
QStorageInfo StorageOf(const QString &path) {
    QFileInfo info(path);
    QString existing = info.absoluteFilePath();
    // Climbs one folder at a time; the root is its own parent, which ends the loop even if nothing
    // on the way exists.
    while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).absolutePath())
        existing = QFileInfo(existing).absolutePath();
    return QStorageInfo(existing);
}

} // namespace

void AppendBackslash(QString &path) {
    if (!path.endsWith(QLatin1Char(kSeparator)))
        path += QLatin1Char(kSeparator);
}

bool AppendBackslash(char *buffer, size_t capacity) {
    if (!buffer || capacity == 0)
        return false;
    const size_t length = strnlen(buffer, capacity);
    if (length == capacity)
        return false; // not terminated within the buffer
    if (length > 0 && buffer[length - 1] == kSeparator)
        return true;
    // Room is needed for the separator and the terminator: "ab" fits a capacity of 4 but not 3. On
    // failure the buffer is left as it was.
    if (length + 2 > capacity)
        return false;
    buffer[length] = kSeparator;
    buffer[length + 1] = 0;
    return true;
}

void RemoveTrailingBackslash(QString &path) {
    if (path.endsWith(QLatin1Char(kSeparator)))
        path.chop(1);
}

void RemoveTrailingBackslash(char *buffer) {
    if (!buffer)
        return;
    const size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == kSeparator)
        buffer[length - 1] = 0;
}

bool IsTifOrJpg(const QString &path) {
    return HasExtension(path, {".TIF", ".JPG"});
}

bool IsJpgPath(const QString &path) {
    return HasExtension(path, {".JPG"});
}

bool AllTifOrJpg(const QStringList &paths) {
    // The empty check is needed because all_of answers true for an empty list.
    return !paths.isEmpty() && std::ranges::all_of(paths, &IsTifOrJpg);
}

int DeleteFilesInFolder(const QString &folder) {
    const QDir dir(folder);
    int deleted = 0;
    // Only files directly in the folder are listed, hidden ones included; subfolders and their
    // contents stay.
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = entry.absoluteFilePath();
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        // A file that cannot be removed is left out of the count, and the loop goes on.
        if (QFile::remove(path))
            ++deleted;
    }
    return deleted;
}

int64_t GetFileSize64(const QString &path) {
    const QFileInfo info(path);
    // Zero stands for a missing path and a folder as well as for an empty file.
    return info.exists() && info.isFile() ? info.size() : 0;
}

bool RenameFileInFolder(QString &path, const QString &newName) {
    const QFileInfo info(path);
    // A separator in the new name would move the file to another folder, so it is refused.
    if (newName.isEmpty() || newName.contains(QLatin1Char(kSeparator)) || !info.isFile())
        return false;
    // The old extension is kept: renaming "photo.jpg" to "cat" gives "cat.jpg" in the same folder.
    const QString target = info.absolutePath() + QLatin1Char(kSeparator) + newName + Extension(path);
    if (QFileInfo::exists(target) || !QFile::rename(path, target))
        return false;
    // The caller's path follows the file only once the rename has succeeded.
    path = target;
    return true;
}

int GetDriveKind(const QString &path) {
    // Paths starting with a double slash or double backslash answer 0 without the volume being
    // queried. Otherwise 2 means no ready volume, 1 a removable device and 0 any other.
    if (path.startsWith(QStringLiteral("//")) || path.startsWith(QStringLiteral("\\\\")))
        return 0;
    const QStorageInfo storage = StorageOf(path);
    if (!storage.isValid() || !storage.isReady())
        return 2;
    return platform::IsRemovableDevice(storage.device()) ? 1 : 0;
}

bool IsSameDrive(const QString &first, const QString &second) {
    const QStorageInfo a = StorageOf(first);
    const QStorageInfo b = StorageOf(second);
    // Two invalid volumes could compare equal, so both must be valid before root and device are
    // compared.
    return a.isValid() && b.isValid() && a.rootPath() == b.rootPath() && a.device() == b.device();
}

int GetTextWidth(const QWidget &window, const QString &text) {
    // Tabs are expanded and line breaks kept, so for text of several lines this is the width of
    // the widest.
    return window.fontMetrics().boundingRect(QRect(), Qt::AlignLeft | Qt::TextExpandTabs, text).width();
}

} // namespace lacewyn
