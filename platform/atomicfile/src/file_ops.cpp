/*
 * Forwards each operation to its Linux call and leaves errno for the caller to read. The class
 * holds no data, so System() can share one instance.
 */
#include <platform/atomicfile/file_ops.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int FileOps::CreateTemporary(std::string &pathTemplate) {
    // mkostemp writes the chosen name back into the string; O_CLOEXEC keeps the descriptor out of
    // programs started by exec.
    return mkostemp(pathTemplate.data(), O_CLOEXEC);
}

ssize_t FileOps::Write(int fd, const void *data, size_t size) {
    return ::write(fd, data, size);
}

int FileOps::Chmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int FileOps::Sync(int fd) {
    return ::fsync(fd);
}

int FileOps::Rename(const char *from, const char *to) {
    return ::rename(from, to);
}

int FileOps::RenameNoReplace(const char *from, const char *to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int FileOps::Link(const char *from, const char *to) {
    return ::link(from, to);
}

int FileOps::SyncFolder(const char *folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int result = ::fsync(fd);
    // close may overwrite errno, so the result of fsync is kept across it.
    const int error = errno;
    ::close(fd);
    errno = error;
    return result;
}

FileOps &FileOps::System() {
    static FileOps ops;
    return ops;
}

} // namespace platform
