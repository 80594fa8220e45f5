#pragma once
// A temporary file "~vxXXXXXX" beside a target, renamed over it only once complete; on any
// failure the target stays as it was and the temporary file is removed. Stands in for
// platform/atomicfile until that lands.
#include <cstddef>
#include <string>

namespace imgxio {

class TempOutput {
public:
    explicit TempOutput(const std::string &target);
    TempOutput(const TempOutput &) = delete;
    TempOutput &operator=(const TempOutput &) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~TempOutput();

    bool Ok() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    const std::string &Path() const { return tempPath_; }
    // Hands the descriptor's ownership to the caller (which closes it before Commit).
    int Release();
    // Gives the temporary file the target's mode, syncs and renames it over the target.
    bool Commit();

private:
    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    bool committed_ = false;
};

bool WriteFileAtomically(const std::string &target, const void *data, size_t size);

// Test hook: makes the next Commit's rename fail as a full disk would.
void FailNextRenameForTests();

} // namespace imgxio
