#pragma once
// Makes a folder read-only for one test, for root too. Root ignores permission bits, so a root
// test binds the folder read-only over itself in a mount namespace of the calling thread alone,
// which ends with the test program. Anyone else gets the folder's write bits taken away.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform::testing {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) {
        if (::geteuid() != 0) {
            if (::chmod(path_.c_str(), 0555) != 0)
                failure_ = Failed("chmod");
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0)
            failure_ = Failed("unshare(CLONE_NEWNS)");
        else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            failure_ = Failed("making the mounts private");
        else if (::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0)
            failure_ = Failed("bind mount");
        else if (::mount(nullptr, path_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            failure_ = Failed("read-only remount");
        else
            mounted_ = true;
    }
    ~ReadOnlyFolder() {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
        else if (::geteuid() != 0)
            ::chmod(path_.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Empty when the folder is read-only now, else what failed.
    const std::string &Failure() const { return failure_; }

private:
    static std::string Failed(const char *step) { return std::string(step) + ": " + std::strerror(errno); }

    std::string path_;
    std::string failure_;
    bool mounted_ = false;
};

} // namespace platform::testing
