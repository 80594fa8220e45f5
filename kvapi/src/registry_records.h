#pragma once
// The tool database's records, as kept in memory and in the registration cache.
#include <kvapi.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kvapi {

inline constexpr uint16_t kCacheVersion = 769;
inline constexpr size_t kMaxGroups = 34;
inline constexpr size_t kMaxToolSlots = 65535;
inline constexpr size_t kPathChars = 260;

// A zero-padded character field that is always terminated.
template <size_t N> struct FixedName {
    std::array<char, N> chars{};

    void Assign(std::string_view text) {
        chars.fill(0);
        std::memcpy(chars.data(), text.data(), std::min(text.size(), N - 1));
    }
    std::string_view View() const { return {chars.data(), strnlen(chars.data(), N)}; }
    const char *c_str() const { return chars.data(); }
    void ForceTerminate() { chars[N - 1] = 0; }
};

struct LibraryRecord {
    FixedName<kPathChars> path;
    uint64_t fileTime = 0;
};

struct GroupRecord {
    FixedName<80> name;
    uint32_t tools = 0;
    uint32_t direct = 0;      // tools with kKvToolMethodDirect
    uint32_t rows = 0;        // tools with kKvToolMethodRows
    uint32_t fromLibrary = 0; // tools with kKvToolFromLibrary
};

struct ToolSlot {
    uint32_t used = 0;
    FixedName<80> group;
    FixedName<20> idName;
    FixedName<50> menuName;
    FixedName<kPathChars> libraryPath;
    FixedName<32> iconName;
    uint32_t flags = 0;
    KV_REGTOOLINFO info{}; // params and dialogs point nowhere here: see the vectors
    std::vector<KV_TOOLPARAMDESC> params;
    std::vector<KV_TOOLDLGDESC> dialogs;
    // Runtime only.
    int lockCount = 0;
    void *module = nullptr;
    std::array<KV_TOOLENTRY, kKvToolEntryCount> entries{};
};

// Everything the cache holds.
struct RegistryData {
    uint16_t version = 0;
    uint64_t programTime = 0;
    std::vector<LibraryRecord> libraries;
    std::vector<GroupRecord> groups;
    std::vector<ToolSlot> tools; // every slot, free ones included
};

} // namespace kvapi
