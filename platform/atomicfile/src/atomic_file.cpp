/*
 * Streams data into a temporary beside the target and swaps it in at commit. The constructor
 * resolves the target, picks the final mode and opens the temporary; Write may then run many times
 * before one Commit. The members fd_ and finished_ track what is left to clean up, so a failing
 * step, or a destructor reached without a commit, closes and unlinks the temporary. Once finished_
 * is set, Write and Commit refuse to run.
 */
#include <platform/atomicfile/atomic_file.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The process umask, read without changing it (umask() would race with other threads).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

// An existing target passes on its permission bits along with setuid, setgid and sticky. Otherwise
// a umask of 027 gives 0666 & ~027 = 0640.
mode_t ModeFor(const std::filesystem::path &target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    return 0666 & ~CurrentUmask();
}

std::filesystem::path ResolveTarget(std::filesystem::path target) {
    std::error_code ec;
    // Saving through a symbolic link replaces the file it points to, not the link.
    if (std::filesystem::is_symlink(target, ec)) {
        auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec)
            return resolved;
    }
    return target;
}

// A bare name like "chart.cse" has no parent path, and an empty folder name could not be opened
// for syncing, hence ".".
std::filesystem::path FolderOf(const std::filesystem::path &target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path target, std::string_view prefix, CommitMode mode, FileOps &ops)
    : target_(ResolveTarget(std::move(target))), mode_(mode), ops_(ops) {
    // A slash in the prefix could put the temporary in another folder, perhaps on another file
    // system, where rename cannot reach the target.
    if (prefix.find('/') != std::string_view::npos || target_.filename().empty())
        throw AtomicFileError(std::make_error_code(std::errc::invalid_argument),
                              "cannot write \"" + target_.string() + "\": bad file name or prefix");
    fileMode_ = ModeFor(target_);
    std::string pattern = (FolderOf(target_) / std::string(prefix)).string() + "XXXXXX";
    fd_ = ops_.CreateTemporary(pattern);
    if (fd_ < 0) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        finished_ = true;
        throw AtomicFileError(std::error_code(error, std::generic_category()),
                              "cannot create a temporary file beside \"" + target_.string() + "\"");
    }
    temporary_ = pattern;
}

AtomicFile::~AtomicFile() {
    if (!finished_)
        RemoveTemporary();
}

void AtomicFile::RemoveTemporary() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    finished_ = true;
}

// Takes the error by value, so the close and unlink in the cleanup cannot alter what is reported.
void AtomicFile::Fail(int error, std::string_view step) {
    RemoveTemporary();
    throw AtomicFileError(std::error_code(error, std::generic_category()),
                          std::string(step) + " \"" + target_.string() + "\" failed");
}

void AtomicFile::Write(std::span<const std::byte> bytes) {
    if (finished_)
        throw AtomicFileError(std::make_error_code(std::errc::bad_file_descriptor),
                              "write to \"" + target_.string() + "\" after it was finished");
    while (!bytes.empty()) {
        const ssize_t written = ops_.Write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A zero-byte result sets no errno and would loop forever, so it is reported as EIO.
        if (written <= 0)
            Fail(written < 0 ? errno : EIO, "writing");
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
}

void AtomicFile::Write(std::string_view bytes) {
    Write(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

void AtomicFile::Commit() {
    if (finished_)
        throw AtomicFileError(std::make_error_code(std::errc::bad_file_descriptor),
                              "commit of \"" + target_.string() + "\" after it was finished");
    // mkostemp creates the file as 0600. Setting the mode ahead of the sync lets the sync cover it
    // too.
    if (ops_.Chmod(fd_, fileMode_) != 0)
        Fail(errno, "setting the mode of");
    // Must precede the rename; otherwise a crash could leave the target's name on incomplete data.
    if (ops_.Sync(fd_) != 0)
        Fail(errno, "syncing");
    // Cleared before closing so that Fail cannot close the same number twice, by when another
    // thread may own it. EINTR counts as closed, as Linux has already released the descriptor.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        Fail(errno, "closing");
    MoveIntoPlace();
    // Set before the folder sync, so a failure there no longer unlinks anything.
    finished_ = true;
    // The new contents are in place from here on; a failure only means they may not outlive a
    // crash, which the caller still needs to know.
    if (ops_.SyncFolder(FolderOf(target_).c_str()) != 0 && errno != EINVAL)
        throw AtomicFileError(std::error_code(errno, std::generic_category()),
                              "syncing the folder of \"" + target_.string() + "\" failed");
}

void AtomicFile::MoveIntoPlace() {
    const char *from = temporary_.c_str();
    const char *to = target_.c_str();
    if (mode_ == CommitMode::Replace) {
        if (ops_.Rename(from, to) != 0)
            Fail(errno, "replacing");
        return;
    }
    if (ops_.RenameNoReplace(from, to) == 0)
        return;
    // File systems without RENAME_NOREPLACE still refuse to link over an existing name.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        Fail(errno, "creating");
    // link fails with EEXIST on an existing name, which TargetExists() recognises. On success the
    // file has two names until the temporary one is unlinked.
    if (ops_.Link(from, to) != 0)
        Fail(errno, "creating");
    ::unlink(from);
}

// Only AtomicFileError becomes false; other exceptions, such as running out of memory, pass
// through. False can also follow a failed folder sync, when the target already holds the new
// bytes.
bool WriteFileAtomically(const std::filesystem::path &target, std::string_view bytes, std::string_view prefix,
                         CommitMode mode, std::string *error) {
    try {
        AtomicFile file(target, prefix, mode);
        file.Write(bytes);
        file.Commit();
        return true;
    } catch (const AtomicFileError &failure) {
        if (error)
            *error = failure.what();
        return false;
    }
}

} // namespace platform
