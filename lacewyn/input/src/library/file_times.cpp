#include <lacewyn/input/library/file_times.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace lacewyn {

namespace {

// Only the time is wanted, and a cached one does for a network folder.
std::optional<FileTime> StatxTime(int dirFd, const char *name, int flags) {
    struct statx status {};
    if (::statx(dirFd, name, flags | AT_STATX_DONT_SYNC, STATX_MTIME, &status) != 0 ||
        !(status.stx_mask & STATX_MTIME))
        return std::nullopt;
    return FileTime{status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec};
}

} // namespace

std::optional<FileTime> OpenFileTime(int fd) {
    return StatxTime(fd, "", AT_EMPTY_PATH);
}

FolderFileTimes::~FolderFileTimes() {
    CloseFolder();
}

void FolderFileTimes::CloseFolder() {
    if (folderFd_ >= 0)
        ::close(folderFd_);
    folderFd_ = -1;
    folderOpen_ = false;
}

void FolderFileTimes::OpenFolder(QStringView folder) {
    CloseFolder();
    folder_ = folder.toString();
    folderOpen_ = true;
    // A path without a folder is relative to the working folder, "/x" to the root.
    const QByteArray name = folder.isEmpty() ? QByteArrayLiteral(".") : folder.toLocal8Bit();
    // O_PATH needs no read permission on the folder, only the right to pass through it, as the
    // whole-path check did.
    folderFd_ = ::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

std::optional<FileTime> FolderFileTimes::Modified(const QString &path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView folder =
        slash == 0 ? QStringView(u"/") : QStringView(path).left(std::max<qsizetype>(0, slash));
    if (!folderOpen_ || folder != folder_)
        OpenFolder(folder);
    if (folderFd_ < 0)
        return std::nullopt;
    const QByteArray name = QStringView(path).mid(slash + 1).toLocal8Bit();
    if (name.isEmpty())
        return std::nullopt;
    return StatxTime(folderFd_, name.constData(), 0);
}

} // namespace lacewyn
