/*
 * Stores the selection tools' style records as raw bytes and derives drawing values from them.
 * Load and Save pass a record's address to the host, while Field and Half read single values by
 * byte offset with a bounds check. SmoothEdgeOf combines several fields of the shape record into
 * an edge width and a flag word, measuring the selection when the width is relative to it.
 */
#include "style_records.h"

#include <kvapi.h>
#include <platform/gdi/logfont.h>

#include <QFontMetrics>
#include <QGuiApplication>

#include <cstring>

namespace kvapi::selection {
namespace {

// Indexed by StyleKind. No size may exceed 60, the bytes that StyleRecords reserves for each
// record.
constexpr std::array<int, kStyleKindCount> kStyleSizes{60, 16, 44, 16, 4, 12};

// Fields of the shape record.
enum : int {
    kEdgeInner = 0,
    kEdgeLevel = 4,
    kEdgeRelative = 8,
    kEdgeSizeMode = 12,
    kEdgeUnit = 16,
    // This and the next two offsets each start a run of four 16-bit values, one per unit; the last
    // run ends at byte 44, the size of the record.
    kEdgeAbsolute = 20,
    kEdgePercent = 28,
    kEdgePercentOf255 = 36,
};
constexpr int kEdgeUnitCount = 4;

int AverageCharWidth(FRAGMENT text) {
    LOGFONTA font{};
    // Qt's font metrics need a running QGuiApplication, so without one the width is 0.
    if (!GetTextFrgFont(text, &font) || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    return QFontMetrics(platform::FontFromLogFont(font)).averageCharWidth();
}

int RelativeWidth(int percent, FRAGMENT selection) {
    if (!selection)
        return 0;
    switch (GetFragmentType(selection)) {
    case FRG_TEXT:
        return percent * AverageCharWidth(selection) / 100;
    case FRG_LINE:
        return percent * GetLineWidth(selection) / 100;
    default: {
        VXRect bound{};
        GetFragmentBoundRect(selection, &bound);
        // Takes the percentage of the mean of width and height: 10 percent of a 300 x 100
        // selection is 10 * 400 / 200 = 20.
        return percent * (bound.width + bound.height) / 200;
    }
    }
}

} // namespace

int StyleSize(int kind) {
    return IsStyleKind(kind) ? kStyleSizes[size_t(kind)] : 0;
}

bool IsStyleKind(int kind) {
    return kind >= 0 && kind < kStyleKindCount;
}

uint8_t *StyleRecords::Record(int kind) {
    return IsStyleKind(kind) ? records_[size_t(kind)].data() : nullptr;
}

const uint8_t *StyleRecords::Record(int kind) const {
    return IsStyleKind(kind) ? records_[size_t(kind)].data() : nullptr;
}

int32_t StyleRecords::Field(int kind, int offset) const {
    int32_t value = 0;
    // Checked against the kind's own size rather than the 60 bytes reserved: offset 8 is the last
    // one readable in the 12-byte smart select record, and 12 yields 0.
    if (IsStyleKind(kind) && offset >= 0 && offset + 4 <= StyleSize(kind))
        std::memcpy(&value, Record(kind) + offset, sizeof value);
    return value;
}

uint16_t StyleRecords::Half(int kind, int offset) const {
    uint16_t value = 0;
    if (IsStyleKind(kind) && offset >= 0 && offset + 2 <= StyleSize(kind))
        std::memcpy(&value, Record(kind) + offset, sizeof value);
    return value;
}

void StyleRecords::Load(KV_SITE *site, int kind) {
    if (IsStyleKind(kind))
        VXLoadStyleData(site, kind, reinterpret_cast<intptr_t>(Record(kind)),
                        reinterpret_cast<intptr_t>(kStyleSection));
}

void StyleRecords::Save(KV_SITE *site, int kind) {
    if (IsStyleKind(kind))
        VXSaveStyleData(site, kind, reinterpret_cast<intptr_t>(Record(kind)),
                        reinterpret_cast<intptr_t>(kStyleSection));
}

int LineStyleCode(int choice) {
    switch (choice) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
    case 4:
        return choice;
    default:
        return 0;
    }
}

void ApplyLineDefaults(KV_SITE *site, void *handler, const StyleRecords &styles) {
    if (handler)
        VXSetDefLineFrgData(site, handler, styles.Field(kStyleLine, 12),
                            LineStyleCode(styles.Field(kStyleLine, 0)), styles.Field(kStyleLine, 4));
}

std::optional<SmoothEdge> SmoothEdgeOf(const StyleRecords &styles, FRAGMENT selection) {
    const int unit = styles.Field(kStyleShapes, kEdgeUnit);
    // Checked first because the unit is used as an index into the 16-bit runs below.
    if (unit < 0 || unit >= kEdgeUnitCount)
        return std::nullopt;
    const bool inner = styles.Field(kStyleShapes, kEdgeInner) != 0;
    const bool relative = styles.Field(kStyleShapes, kEdgeRelative) != 0;
    const int level = styles.Field(kStyleShapes, kEdgeLevel);
    SmoothEdge edge;
    // The level sits above the low four bits, which hold the edge's placement. Level 3 with inner
    // set gives 48 + 2 = 50 when relative and 48 + 3 = 51 when not; a level outside 1..10 adds
    // nothing.
    edge.word = (level >= 1 && level <= 10 ? level * 16 : 0) + (relative ? (inner ? 2 : 0) : (inner ? 3 : 1));
    if (styles.Field(kStyleShapes, kEdgeSizeMode) == 1)
        edge.width = styles.Half(kStyleShapes, kEdgeAbsolute + 2 * unit);
    else if (relative)
        edge.width = RelativeWidth(styles.Half(kStyleShapes, kEdgePercent + 2 * unit), selection);
    else
        edge.width = styles.Half(kStyleShapes, kEdgePercentOf255 + 2 * unit) * 255 / 100;
    return edge;
}

unsigned PressureScaledSize(unsigned size, unsigned pressure, unsigned range) {
    if (range == 0)
        return size;
    // Size 20 at pressure 512 of 1024 gives 10; a pressure above the range enlarges the size.
    return static_cast<unsigned>(uint64_t{size} * pressure / range);
}

} // namespace kvapi::selection
