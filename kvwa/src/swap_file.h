#pragma once
// The swap file: 4096-byte slots in a file that is unlinked as soon as it is created, so it goes
// away with the process even after a crash.
#include <cstdint>
#include <string>

namespace KvWA2000 {

class SwapFile {
public:
    static constexpr int64_t kSlotSize = 4096;

    SwapFile() = default;
    ~SwapFile();
    SwapFile(const SwapFile &) = delete;
    SwapFile &operator=(const SwapFile &) = delete;

    // Creates the file at the first call; later calls answer whether that worked.
    bool Open();
    bool Attempted() const { return attempted_; }
    // Whole-slot transfers; false on any failure or short transfer.
    bool WriteSlot(int32_t slot, const uint8_t *bytes, int64_t count);
    bool ReadSlot(int32_t slot, uint8_t *bytes, int64_t count);

    // The folder the file is made in: the per-user cache folder, else the temporary folder; empty
    // when neither can be had.
    static std::string Folder();

private:
    bool attempted_ = false;
    int fd_ = -1;
};

} // namespace KvWA2000
