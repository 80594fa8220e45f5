/*
 * Replaces a file by writing a temporary one in the same folder and renaming it into place. The
 * constructor creates the file, the caller writes through the descriptor, and Commit finishes the
 * swap. An empty tempPath_ marks a failed creation, and committed_ tells the destructor whether a
 * file is left to remove.
 */
#include "atomic_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace imgxio {

static bool failNextRename = false;

void FailNextRenameForTests() {
    failNextRename = true;
}

// "a/b.png" gives "a", "b.png" gives "." and "/b.png" gives "/", as cutting at slash 0 would leave
// nothing.
static std::string FolderOf(const std::string &path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

TempOutput::TempOutput(const std::string &target) : target_(target) {
    std::string folder = FolderOf(target);
    std::string pattern = folder + (folder == "/" ? "" : "/") + "~vxXXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0)
        tempPath_ = name.data();
}

TempOutput::~TempOutput() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !tempPath_.empty())
        ::unlink(tempPath_.c_str());
}

int TempOutput::Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

// mkostemp creates files as 0600, so a new target gets the usual mode instead: mask 022 turns 0666
// into 0644.
static mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool TempOutput::Commit() {
    if (tempPath_.empty())
        return false;
    struct stat old {};
    mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    // After Release the descriptor is gone, so the file is reopened by path; fchmod and fsync work
    // on a read-only descriptor.
    int fd = fd_ >= 0 ? fd_ : ::open(tempPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    bool ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (fd != fd_)
        ::close(fd);
    if (!ok)
        return false;
    if (failNextRename) {
        failNextRename = false;
        return false;
    }
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0)
        return false;
    committed_ = true;
    // Syncing the folder makes the rename itself durable. Its result is ignored because the target
    // has already been replaced.
    int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteFileAtomically(const std::string &target, const void *data, size_t size) {
    TempOutput out(target);
    if (!out.Ok())
        return false;
    auto *bytes = static_cast<const char *>(data);
    size_t done = 0;
    // A write may take only part of the data, so the loop continues from `done`; an interrupted
    // call is retried.
    while (done < size) {
        ssize_t put = ::write(out.Descriptor(), bytes + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return out.Commit();
}

} // namespace imgxio
