/*
 * Holds the settings of a nearest-neighbour stretch and precomputes, for each axis, a table with
 * the source index of each destination pixel. CreateTables sizes both tables for a target
 * rectangle, has FillRoughTable fill them, and reuses them while the target's edges stay the same.
 * Copying and assignment take over the transform, source and options but not the tables.
 */
#include <kvxform/kvxfstr.h>

#include <kvxform/exceptions.h>

#include "rational_math.h"

#include <limits>

using kvxform_detail::floorDiv;
using kvxform_detail::saturate;

// The site is kept as a plain pointer and not owned, so it must outlive its use here.
KVXFSTR::KVXFSTR(const KVXFORM &destinationToSource, KVXFPLANESITE &source, int options)
    : transform_(destinationToSource), source_(&source),
      xOption_(GetStrOpt(destinationToSource.GetXFactor(), options)),
      yOption_(GetStrOpt(destinationToSource.GetYFactor(), options)) {}

KVXFSTR::KVXFSTR(const KVXFSTR &other)
    : transform_(other.transform_), source_(other.source_), xOption_(other.xOption_),
      yOption_(other.yOption_) {}

KVXFSTR &KVXFSTR::operator=(const KVXFSTR &other) {
    if (this != &other) {
        transform_ = other.transform_;
        source_ = other.source_;
        xOption_ = other.xOption_;
        yOption_ = other.yOption_;
        // The old entries came from the previous transform. lastTarget_ can stay, because a null
        // table forces a refill.
        DropTables();
    }
    return *this;
}

KVXFSTR::~KVXFSTR() = default;

KVXFSTR::StrOpt KVXFSTR::GetStrOpt(const XFFACT &factor, int options) {
    // The unsigned view sends a negative a to the last case: -1 becomes 4294967295, above a den of
    // 1, so bits 8-11 are read.
    uint32_t a = static_cast<uint32_t>(factor.anum()), den = factor.den_.value();
    // Bits 4-7 for 1:1, bits 0-3 when enlarging, bits 8-11 when reducing or mirroring.
    int shift = a == den ? 4 : a < den ? 0 : 8;
    int nibble = (options >> shift) & 15;
    return nibble == kStrOpt1 || nibble == kStrOpt2 ? static_cast<StrOpt>(nibble) : kStrOptNone;
}

void KVXFSTR::FillRoughTable(int32_t *table, int32_t first, int32_t count, const XFFACT &factor) {
    int64_t a = factor.anum(), b = factor.bnum(), den = factor.den();
    // Source pixel under the centre of each destination pixel: one division for the first entry,
    // then the remainder is carried (0 <= remainder < den, stepping down when a < 0).
    int64_t v = a * first + floorDiv(a, 2) + b;
    // With a 3, b 0, den 2 and first 0, v is 1, giving index 0 and remainder 1; step and
    // stepRemainder are both 1, and the table runs 0, 2, 3, 5. Flooring a / 2 loses nothing, since
    // a half in the numerator cannot change the floored quotient.
    int64_t index = floorDiv(v, den);
    int64_t remainder = v - index * den;
    int64_t step = floorDiv(a, den);
    int64_t stepRemainder = a - step * den;
    for (int32_t i = 0; i < count; ++i) {
        table[i] = saturate(index);
        index += step;
        remainder += stepRemainder;
        // Both addends are below den, so a single carry is enough.
        if (remainder >= den) {
            remainder -= den;
            ++index;
        }
    }
}

void KVXFSTR::CreateTables(const RECT &target) {
    int64_t width = int64_t(target.right) - target.left;
    int64_t height = int64_t(target.bottom) - target.top;
    if (width > std::numeric_limits<int32_t>::max() || height > std::numeric_limits<int32_t>::max())
        throw xfbadparams();
    // A larger table is kept: one of 100 entries also serves a width of 60. Freeing nulls the
    // pointer, which triggers the allocation below.
    if (columnCapacity_ < width)
        FreeXTables();
    if (rowCapacity_ < height)
        FreeYTables();
    // Entries depend on the starting edge too, so a target moved sideways at equal width still
    // needs new columns.
    bool refillColumns = target.left != lastTarget_.left || target.right != lastTarget_.right;
    bool refillRows = target.top != lastTarget_.top || target.bottom != lastTarget_.bottom;
    if (!columns_) {
        columns_ = std::make_unique<int32_t[]>(width);
        columnCapacity_ = width;
        ++counters_.columnAllocations;
        refillColumns = true;
    }
    if (!rows_) {
        rows_ = std::make_unique<int32_t[]>(height);
        rowCapacity_ = height;
        ++counters_.rowAllocations;
        refillRows = true;
    }
    try {
        if (refillColumns) {
            FillRoughTable(columns_.get(), target.left, int32_t(width), transform_.GetXFactor());
            ++counters_.columnFills;
        }
        if (refillRows) {
            FillRoughTable(rows_.get(), target.top, int32_t(height), transform_.GetYFactor());
            ++counters_.rowFills;
        }
    } catch (...) {
        // A table filled for this target must not pass for one of the last target.
        DropTables();
        throw;
    }
    lastTarget_ = target;
}

void KVXFSTR::FreeXTables() {
    columns_.reset();
    columnCapacity_ = 0;
}

void KVXFSTR::FreeYTables() {
    rows_.reset();
    rowCapacity_ = 0;
}

void KVXFSTR::FreeBufferRow() {
    bufferRow_.reset();
    bufferRowSize_ = 0;
}

void KVXFSTR::DropTables() {
    FreeXTables();
    FreeYTables();
    FreeBufferRow();
}
