#pragma once
// Parameter records of a registered tool: the tool's own declarations merged with the reserved
// parameters every tool of its kind has.
#include <kvapi.h>

#include <cstdint>
#include <vector>

namespace kvapi {

inline constexpr int32_t kMaxParamType = 14;

// Bytes of one element of a parameter type; 0 for a type above 14.
uint32_t ParamElementSize(int32_t type);

// Whether a stored record is usable for a tool with that much private data.
bool IsParamRecordSound(const KV_TOOLPARAMDESC &record, uint32_t privateSize);

// Bit k set: the tool has kind k, from the low three bits of its capability entries.
uint32_t ToolKinds(const uint32_t (&capsFlags)[kKvImageTypeCount]);

struct BuiltParams {
    int error = 0; // 0, 16 (private size would overflow) or 102 (unsound declaration)
    std::vector<KV_TOOLPARAMDESC> records;
    uint16_t privateSize = 0;
};

// declared: the tool's null-terminated array, or null.
BuiltParams BuildToolParams(const KV_TOOLPARAMDESC *const *declared, uint16_t privateSize,
                            const uint32_t (&capsFlags)[kKvImageTypeCount]);

} // namespace kvapi
