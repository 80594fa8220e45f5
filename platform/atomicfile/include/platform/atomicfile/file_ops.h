#pragma once
// The system calls the atomic file writer makes, behind one seam so tests can make any of them
// fail. Each answers as the system call does: -1 with errno set on failure.
#include <string>
#include <sys/types.h>

namespace platform {

class FileOps {
public:
    virtual ~FileOps() = default;
    // Replaces the trailing "XXXXXX" of pathTemplate and answers an open descriptor.
    virtual int CreateTemporary(std::string &pathTemplate);
    virtual ssize_t Write(int fd, const void *data, size_t size);
    virtual int Chmod(int fd, mode_t mode);
    virtual int Sync(int fd);
    virtual int Rename(const char *from, const char *to);
    virtual int RenameNoReplace(const char *from, const char *to);
    virtual int Link(const char *from, const char *to);
    virtual int SyncFolder(const char *folder);

    static FileOps &System();
};

} // namespace platform
