#pragma once
// In-memory fragment records: a common header followed by the data of the fragment's type.
// Records are plain data of a fixed size per type, so a byte copy is a valid starting point
// for a clone; owned parts (arrays, strings, work areas, cached masks) are deep-copied after.
#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>

#include <cstddef>
#include <cstdint>

namespace kvfrg {
struct FeatherState;
}

constexpr uint32_t kFrgMagic = 0x4B564652; // "KVFR"

struct FrgRecord {
    int32_t type;
    int32_t shares;
    int32_t inverted;
    int32_t swapping;
    // Feathering state lives behind this pointer; a clone starts without it.
    kvfrg::FeatherState *feather;
    int32_t edgeWidth;
    int32_t edgeFlags;
    uint32_t magic;
};

struct ComplexItem {
    int32_t code;
    FRAGMENT fragment;
};

struct ComplexRecord {
    FrgRecord h;
    int32_t count;
    int32_t capacity;
    FRAGMENT cache;
    int32_t merged;
    ComplexItem *items;
};

struct RectRecord {
    FrgRecord h;
    VXRect rect;
};

struct EllipseRecord {
    FrgRecord h;
    VXRect rect;
    int32_t antialias;
};

struct PolygonRecord {
    FrgRecord h;
    int32_t count;
    int32_t capacity;
    POINT *points;
    int32_t fillMode;
    int32_t antialias;
};

struct TextRecord {
    FrgRecord h;
    int32_t x;
    int32_t y;
    LOGFONTA font;
    char *text;
    int32_t boxCached;
    VXRect box;
    FRAGMENT cache;
};

struct LineRecord {
    FrgRecord h;
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
    int32_t width;
    int32_t style;
    int32_t antialias;
};

struct MaskRecord {
    FrgRecord h;
    int32_t x;
    int32_t y;
    int32_t boundCached;
    VXRect bound;
    KvWA2000::WA *wa; // one counted reference
};

struct EmptyRecord {
    FrgRecord h;
};

namespace kvfrg {

std::size_t RecordSize(int type);
bool IsValid(const FrgRecord *f);
inline bool IsType(const FrgRecord *f, int type) {
    return IsValid(f) && f->type == type;
}

// A zeroed record of the type's size with share count 1 and the magic word; null when out of memory.
FRAGMENT AllocateRecord(int type, int inverted);
// Frees the block itself (type data must already be released).
void FreeRecord(FRAGMENT f);

template <class T> T *As(FRAGMENT f) {
    return reinterpret_cast<T *>(f);
}
template <class T> const T *As(const FrgRecord *f) {
    return reinterpret_cast<const T *>(f);
}

// Thrown inside the library when a rasterisation cannot be made; caught at the entry points.
struct kvfrg_except {};

} // namespace kvfrg
