/*
 * Writes the header segments of a JPEG stream one at a time: a marker, then a length that counts
 * its own two bytes, then the content; start and end of image are bare markers. Lengths are
 * computed before the content goes out, so a change to what a segment holds needs the same change
 * in its length. The caller decides the order of the segments.
 */
#include "jfif_writer.h"

namespace Pelcodo::detail {

namespace {

void PutMarker(OStream &out, std::uint8_t marker) {
    out.Put(0xFF);
    out.Put(marker);
}

// The precision and id byte plus 64 entries of one byte (65) or two (129).
unsigned QuantTableLength(const QuantTable &table) {
    return table.precision == 8 ? 65 : 129;
}

void PutQuantTable(OStream &out, const QuantTable &table, int id) {
    const bool wide = table.precision != 8;
    out.Put(static_cast<std::uint8_t>((wide ? 16 : 0) | id));
    for (int k = 0; k < 64; ++k) {
        // The segment lists entries in zigzag order while the table holds them in natural order.
        const unsigned value = table.values[kZigzag[k]];
        if (wide)
            out.Put16(value);
        else
            out.Put(static_cast<std::uint8_t>(value));
    }
}

} // namespace

void WriteStartOfImage(OStream &out) {
    PutMarker(out, 0xD8);
}

void WriteJfifSegment(OStream &out, int densityUnit, short xDensity, short yDensity) {
    static constexpr std::uint8_t kIdentifier[] = {0x4A, 0x46, 0x49, 0x46, 0x00};
    PutMarker(out, 0xE0);
    // 2 for the length itself, 5 identifier, 2 version, 1 unit, 4 densities and 2 for an empty
    // thumbnail make 16.
    out.Put16(16);
    out.PutBytes(kIdentifier, sizeof kIdentifier);
    out.Put(1);
    out.Put(1);
    // Units 2 and 3 become JFIF's 1 (per inch) and 2 (per centimetre); any other becomes 0, which
    // leaves the densities as a bare aspect ratio.
    out.Put(densityUnit == 2 ? 1 : densityUnit == 3 ? 2 : 0);
    out.Put16(static_cast<std::uint16_t>(xDensity));
    out.Put16(static_cast<std::uint16_t>(yDensity));
    out.Put(0);
    out.Put(0);
}

void WriteComment(OStream &out) {
    PutMarker(out, 0xFE);
    out.Put16(static_cast<unsigned>(kBanner.size() + 2));
    out.PutBytes(reinterpret_cast<const std::uint8_t *>(kBanner.data()),
                 static_cast<unsigned>(kBanner.size()));
}

void WriteQuantTables(OStream &out, const std::array<QuantTable, 2> &tables, bool oneSegment) {
    if (oneSegment) {
        PutMarker(out, 0xDB);
        out.Put16(2 + QuantTableLength(tables[0]) + QuantTableLength(tables[1]));
        PutQuantTable(out, tables[0], 0);
        PutQuantTable(out, tables[1], 1);
        return;
    }
    for (int id = 0; id < 2; ++id) {
        PutMarker(out, 0xDB);
        out.Put16(2 + QuantTableLength(tables[id]));
        PutQuantTable(out, tables[id], id);
    }
}

void WriteFrameHeader(OStream &out, int width, int height, const std::vector<Component> &components) {
    PutMarker(out, 0xC0);
    // 8 fixed bytes and 3 per component: 17 for three.
    out.Put16(static_cast<unsigned>(8 + 3 * components.size()));
    out.Put(8);
    out.Put16(static_cast<unsigned>(height));
    out.Put16(static_cast<unsigned>(width));
    out.Put(static_cast<std::uint8_t>(components.size()));
    for (const Component &c : components) {
        out.Put(static_cast<std::uint8_t>(c.id));
        // Factors 2 by 1 pack to 0x21.
        out.Put(static_cast<std::uint8_t>((c.h << 4) | c.v));
        out.Put(static_cast<std::uint8_t>(c.quantTable));
    }
}

void WriteHuffmanTable(OStream &out, const HuffmanTable &table, int tableClass, int id) {
    PutMarker(out, 0xC4);
    out.Put16(2 + table.SegmentLength());
    out.Put(static_cast<std::uint8_t>((tableClass << 4) | id));
    out.PutBytes(table.counts.data(), 16);
    out.PutBytes(table.symbols.data(), table.SymbolCount());
}

void WriteScanHeader(OStream &out, const std::vector<Component> &components) {
    PutMarker(out, 0xDA);
    out.Put16(static_cast<unsigned>(6 + 2 * components.size()));
    out.Put(static_cast<std::uint8_t>(components.size()));
    for (const Component &c : components) {
        out.Put(static_cast<std::uint8_t>(c.id));
        out.Put(static_cast<std::uint8_t>((c.dcTable << 4) | c.acTable));
    }
    // A baseline scan carries coefficients 0 to 63 in one pass, so the approximation byte is 0.
    out.Put(0);
    out.Put(63);
    out.Put(0);
}

void WriteEndOfImage(OStream &out) {
    PutMarker(out, 0xD9);
}

} // namespace Pelcodo::detail
