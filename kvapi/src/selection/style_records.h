#pragma once
// The six selection-tool style records the host's style dialogs lay out, kept whole, and the few
// fields the tools read from them.
#include <kvfrg/kvfrg.h>

#include <array>
#include <cstdint>
#include <optional>

struct KV_SITE;

namespace kvapi::selection {

enum StyleKind : int {
    kStylePen = 0,
    kStyleLine = 1,
    kStyleShapes = 2,
    kStyleWand = 3,
    kStyleArtText = 4,
    kStyleSmartSelect = 5,
};
inline constexpr int kStyleKindCount = 6;
inline constexpr char kStyleSection[] = "Selection Tool";

// The size in bytes of a kind's record; 0 for kinds outside 0..5.
int StyleSize(int kind);
bool IsStyleKind(int kind);

class StyleRecords {
public:
    // Null for a kind outside 0..5.
    uint8_t *Record(int kind);
    const uint8_t *Record(int kind) const;
    // The 32-bit field at offset; 0 outside the record.
    int32_t Field(int kind, int offset) const;
    uint16_t Half(int kind, int offset) const;

    void Load(KV_SITE *site, int kind);
    void Save(KV_SITE *site, int kind);

    bool PenIsEllipse() const { return Field(kStylePen, 4) != 0; }
    int PenSize() const { return Field(kStylePen, 12); }
    bool LineIsHorizontalVertical() const { return Field(kStyleLine, 4) != 0; }

private:
    std::array<std::array<uint8_t, 60>, kStyleKindCount> records_{};
};

// The host's line style code of the record's style choice: 1 to 2, 2 to 1, 3 and 4 kept, else 0.
int LineStyleCode(int choice);
// VXSetDefLineFrgData with the line record's width, mapped style and constraint.
void ApplyLineDefaults(KV_SITE *site, void *handler, const StyleRecords &styles);

struct SmoothEdge {
    int width = 0;
    int word = 0;
};
// The shape record's smooth edge for the selection fragment (or none); no answer when the
// record's unit index lies outside 0..3.
std::optional<SmoothEdge> SmoothEdgeOf(const StyleRecords &styles, FRAGMENT selection);

// The pen size scaled by the tablet pressure; a range of 0 keeps the size. The product is taken
// in 64 bits.
unsigned PressureScaledSize(unsigned size, unsigned pressure, unsigned range);

} // namespace kvapi::selection
