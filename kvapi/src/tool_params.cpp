/*
 * Builds a tool's parameter records by merging its declarations with a table of reserved
 * parameters. The capability entries yield a set of kinds, which picks the table rows the tool
 * gets without declaring them; these are laid out behind its private data, which grows to hold
 * them. The size and bounds checks serve both this merge and later access to the values.
 */
#include "tool_params.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kvapi {
namespace {

// A row with kinds 0 is never added unasked, but still fixes the type, extra flags and least count
// when a tool declares its id.
struct ReservedParam {
    int32_t id;
    int32_t type;
    int32_t count;
    int32_t flags;
    uint32_t kinds; // bit k: every tool of kind k has it
};

constexpr uint32_t K(int kind) {
    return 1u << kind;
}
constexpr uint32_t kRunKinds = K(0) | K(1);

// Undeclared parameters are laid out in row order, so moving a row changes offsets in the private
// data.
constexpr std::array<ReservedParam, 28> kReserved = {{
    {kKvOutputParam, 11, 1, 0, kRunKinds},
    {kKvFragmentOriginParam, 8, 1, 0, K(0)},
    {kKvSecondFragmentParam, 10, 1, 0, K(0)},
    {kKvInputParam, 11, 1, 0, kRunKinds},
    {kKvSourceParam, 11, 1, 0, kRunKinds},
    {kKvSelectionParam, 10, 1, 0x18, K(0)},
    {kKvRunModeParam, 2, 1, 0, K(0)},
    {kKvNoProgressParam, 0, 1, 0, kRunKinds},
    {kKvOverridingSelectionParam, 10, 1, 0x18, 0},
    {kKvToolParam, 12, 1, 0, K(4)},
    {kKvPaneParam, 13, 1, 0, K(0) | K(1) | K(2) | K(3) | K(4)},
    {kKvAcceptableParam, 0, 1, 0, 0},
    {kKvSmoothingParam, 1, 1, 0, kRunKinds},
    {kKvRunFlagsParam, 1, 1, 0, kRunKinds},
    {kKvMaskFragmentParam, 10, 1, 0, kRunKinds},
    {-16, 0, 1, 0, 0},
    {kKvNewSizeParam, 8, 1, 0, 0},
    {kKvNewResolutionParam, 4, 1, 0, 0},
    {kKvNewTypeParam, 1, 1, 0, 0},
    {kKvNewPaletteParam, 7, 16, 0, 0},
    {kKvDocumentParam, 14, 1, 0, kRunKinds},
    {-22, 10, 1, 0x18, 0},
    {-23, 8, 2, 0, 0},
    {-24, 4, 1, 0, 0},
    {kKvCoverageParam, 11, 1, 0, kRunKinds},
    {kKvCoverageFallbackParam, 11, 1, 0, kRunKinds},
    {kKvMaskSourceParam, 11, 1, 0, kRunKinds},
    {kKvReplaceParam, 0, 1, 0, kRunKinds},
}};

// A negative id without a row gives -1 and is then treated like the tool's own parameter.
int ReservedIndex(int32_t id) {
    for (size_t i = 0; i < kReserved.size(); ++i)
        if (kReserved[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool IsPointerType(int32_t type) {
    return type == 6 || type >= 10;
}

} // namespace

uint32_t ParamElementSize(int32_t type) {
    if (type < 0 || type > kMaxParamType)
        return 0;
    if (type == 8)
        return 8;
    if (type == 9)
        return 16;
    return IsPointerType(type) ? 8 : 4;
}

bool IsParamRecordSound(const KV_TOOLPARAMDESC &record, uint32_t privateSize) {
    const uint32_t size = ParamElementSize(record.type);
    // The product is taken in 64 bits: a count of 0x40000000 with 8-byte elements would wrap to 0
    // in 32 bits and pass.
    return size != 0 && record.count >= 1 &&
           record.offset + static_cast<uint64_t>(record.count) * size <= privateSize;
}

// A first entry of 3, 4 or 5 decides alone, with 5 counted as kind 4. Otherwise kinds 0 and 1 are
// collected from all entries, so a tool with both gets 3.
uint32_t ToolKinds(const uint32_t (&capsFlags)[kKvImageTypeCount]) {
    const uint32_t first = capsFlags[0] & 7;
    if (first == 3)
        return K(3);
    if (first == 4 || first == 5)
        return K(4);
    uint32_t kinds = 0;
    for (uint32_t caps : capsFlags) {
        if ((caps & 7) == 0)
            kinds |= K(0);
        if ((caps & 7) == 1)
            kinds |= K(1);
    }
    return kinds;
}

// On an error the records gathered so far stay in the result while privateSize is 0, so check
// error first.
BuiltParams BuildToolParams(const KV_TOOLPARAMDESC *const *declared, uint16_t privateSize,
                            const uint32_t (&capsFlags)[kKvImageTypeCount]) {
    BuiltParams built;
    const uint32_t kinds = ToolKinds(capsFlags);
    std::array<bool, kReserved.size()> given{};
    for (const KV_TOOLPARAMDESC *const *d = declared; d && *d; ++d) {
        KV_TOOLPARAMDESC record = **d;
        const int reserved = record.id < 0 ? ReservedIndex(record.id) : -1;
        if (reserved >= 0) {
            // A reserved id declared twice keeps its first declaration only.
            if (given[reserved])
                continue;
            given[reserved] = true;
            const ReservedParam &r = kReserved[reserved];
            // The table's type replaces the declared one, while a larger declared count stands:
            // for the 16-element palette row, 1 becomes 16 and 20 stays. This precedes the bounds
            // check, so the enlarged record is the one measured.
            record.type = r.type;
            record.flags |= r.flags;
            record.count = std::max(record.count, r.count);
        }
        if (!IsParamRecordSound(record, privateSize)) {
            built.error = kKvErrParamType;
            return built;
        }
        built.records.push_back(record);
    }
    uint32_t size = privateSize;
    for (size_t i = 0; i < kReserved.size(); ++i) {
        const ReservedParam &r = kReserved[i];
        if (given[i] || !(r.kinds & kinds))
            continue;
        // Rounds up to a multiple of 8 for pointers: 13 becomes 16, and 16 stays.
        if (IsPointerType(r.type))
            size = (size + 7) & ~7u;
        KV_TOOLPARAMDESC record{r.id, 0, r.type, r.count, r.flags, static_cast<uint16_t>(size), 0};
        size += r.count * ParamElementSize(r.type);
        // The running size has 32 bits, so passing 65535 shows here, before a record with a
        // cut-off 16-bit offset could be stored.
        if (size > UINT16_MAX) {
            built.error = 16;
            return built;
        }
        built.records.push_back(record);
    }
    built.privateSize = static_cast<uint16_t>(size);
    return built;
}

} // namespace kvapi
