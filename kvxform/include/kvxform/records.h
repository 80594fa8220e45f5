#pragma once
// Coordinate records of the mappings.
#include <cstdint>

struct KV_RANGE {
    int32_t first;
    int32_t second;
};

struct KV_RANGED {
    double first;
    double second;
};

struct KV_POINTD {
    double x;
    double y;
};

// The order of a Windows RECT.
struct KV_RECTD {
    double left;
    double top;
    double right;
    double bottom;
};

// Rounding modes of the integer mappings.
enum : int {
    KVXF_MODE_NEAREST = 16,
    KVXF_MODE_CENTRE = 32,
    KVXF_MODE_NEAREST_OUTER = 48,
    KVXF_MODE_COVERING = 64,
};

static_assert(sizeof(KV_RANGE) == 8);
