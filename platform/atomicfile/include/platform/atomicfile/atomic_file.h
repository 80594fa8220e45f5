#pragma once
// Writes a file so that readers and crashes see either the old contents or the complete new
// ones: a temporary in the target's folder is written, synced and renamed over the target.
#include <platform/atomicfile/file_ops.h>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

class AtomicFileError : public std::system_error {
public:
    AtomicFileError(std::error_code code, const std::string &what) : std::system_error(code, what) {}
    // A no-replace commit found the target already there.
    bool TargetExists() const { return code() == std::errc::file_exists; }
};

enum class CommitMode {
    Replace,   // the new file takes the target's place
    NoReplace, // the commit fails when the target exists; an existing file is never touched
};

class AtomicFile {
public:
    // Creates the temporary "<folder of target>/<prefix>XXXXXX" at once; throws AtomicFileError.
    explicit AtomicFile(std::filesystem::path target, std::string_view prefix = "~vx",
                        CommitMode mode = CommitMode::Replace, FileOps &ops = FileOps::System());
    // Removes the temporary unless the commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Each throws AtomicFileError; after a failure the temporary is gone and the target untouched.
    void Write(std::span<const std::byte> bytes);
    void Write(std::string_view bytes);
    // Syncs the data, gives it the old file's mode (or the default mode of a new file), moves it
    // into place and syncs the folder.
    void Commit();

    // The open temporary, for writers that stream, seek or read back through calls of their own
    // (a converter's stream). It stays owned here: close only a dup() of it. -1 once finished.
    int Descriptor() const { return fd_; }

    const std::filesystem::path &Target() const { return target_; }
    const std::filesystem::path &TemporaryPath() const { return temporary_; }

private:
    [[noreturn]] void Fail(int error, std::string_view step);
    void RemoveTemporary();
    void MoveIntoPlace();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    CommitMode mode_;
    FileOps &ops_;
    mode_t fileMode_ = 0;
    int fd_ = -1;
    bool finished_ = false;
};

// Writes bytes to target in one go. Answers false, with the reason in *error when given.
bool WriteFileAtomically(const std::filesystem::path &target, std::string_view bytes,
                         std::string_view prefix = "~vx", CommitMode mode = CommitMode::Replace,
                         std::string *error = nullptr);

} // namespace platform
