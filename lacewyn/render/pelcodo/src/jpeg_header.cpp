/*
 * Parses a JPEG stream's header into a JpegHeader and then its scan header into table choices.
 * ReadJpegHeader goes from marker to marker, has ReadSegment copy each segment's content, and
 * passes it to the function for that kind, which takes its fields through a SegmentReader that
 * throws when the bytes run out. It stops at the start of scan and puts that marker back, since
 * ReadScanHeader, to be called next on the same stream, expects to find it. The components
 * gathered by the first are what the second matches its ids against.
 */
#include "jpeg_header.h"

#include "huffman_decoder.h"

#include "pelcodo/error.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace Pelcodo::detail {

namespace {

// Bounds-checked reader over one segment's content.
class SegmentReader {
public:
    explicit SegmentReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t Left() const { return bytes_.size() - at_; }
    int Byte() {
        if (at_ >= bytes_.size())
            throw Error();
        return bytes_[at_++];
    }
    int Word() {
        // Read in a statement of its own, since C++ does not fix the order in which the operands
        // of | are evaluated.
        const int high = Byte();
        return (high << 8) | Byte();
    }
    bool StartsWith(const char *text, std::size_t length) const {
        return Left() >= length && std::memcmp(bytes_.data() + at_, text, length) == 0;
    }
    void Skip(std::size_t count) {
        if (count > Left())
            throw Error();
        at_ += count;
    }

private:
    // A view only: the bytes must outlive the reader. In ReadJpegHeader the temporary from
    // ReadSegment lasts until the call it is passed to returns.
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

int ReadByte(IStream &in) {
    const int c = in.Get();
    if (c < 0)
        throw Error();
    return c;
}

// The content of a segment; its length field counts itself and must be at least 2.
std::vector<std::uint8_t> ReadSegment(IStream &in) {
    const int high = ReadByte(in);
    const int length = (high << 8) | ReadByte(in);
    if (length < 2)
        throw Error();
    std::vector<std::uint8_t> content(static_cast<std::size_t>(length - 2));
    if (in.Read(content.data(), static_cast<unsigned>(content.size())) != content.size())
        throw Error();
    return content;
}

void ReadFrame(JpegHeader &h, SegmentReader r) {
    if (h.frame)
        throw Error();
    h.frame = true;
    if (r.Byte() != 8)
        throw Error();
    h.height = r.Word();
    h.width = r.Word();
    const int count = r.Byte();
    // Three bytes per component must fill the rest exactly: 9 for three components. Counts other
    // than 1 and 3 pass here but are refused at the end of ReadJpegHeader.
    if (h.width == 0 || h.height == 0 || count < 1 || count > 8 ||
        r.Left() != static_cast<std::size_t>(3 * count))
        throw Error();
    for (int i = 0; i < count; ++i) {
        Component c;
        c.id = r.Byte();
        const int factors = r.Byte();
        c.h = factors >> 4;
        c.v = factors & 15;
        c.quantTable = r.Byte();
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quantTable > 3)
            throw Error();
        // Ids must be unique because ReadScanHeader finds components by id.
        for (const Component &other : h.components)
            if (other.id == c.id)
                throw Error();
        h.components.push_back(c);
    }
}

void ReadHuffmanTables(JpegHeader &h, SegmentReader r) {
    while (r.Left() > 0) {
        const int classAndId = r.Byte();
        const int tableClass = classAndId >> 4;
        const int id = classAndId & 15;
        if (tableClass > 1 || id > 3)
            throw Error();
        HuffmanTable table;
        unsigned total = 0;
        for (auto &count : table.counts) {
            count = static_cast<std::uint8_t>(r.Byte());
            total += count;
        }
        // At most 255 codes, within the 256 symbols the table can hold.
        if (total >= 256)
            throw Error();
        for (unsigned i = 0; i < total; ++i)
            table.symbols[i] = static_cast<std::uint8_t>(r.Byte());
        DeriveDecodingTable(table); // refuses an overflowing code space now
        (tableClass == 0 ? h.dc : h.ac)[id] = table;
    }
}

// One segment may hold several tables; a later one with the same id replaces the earlier.
void ReadQuantTables(JpegHeader &h, SegmentReader r) {
    while (r.Left() > 0) {
        const int precisionAndId = r.Byte();
        const int id = precisionAndId & 15;
        const bool wide = (precisionAndId >> 4) != 0;
        if (id > 3)
            throw Error();
        QuantTable table;
        table.precision = wide ? 16 : 8;
        for (int k = 0; k < 64; ++k)
            table.values[kZigzag[k]] = static_cast<std::uint16_t>(wide ? r.Word() : r.Byte());
        h.quant[id] = table;
    }
}

void ReadRestartInterval(JpegHeader &h, SegmentReader r) {
    if (r.Left() != 2)
        throw Error();
    h.restartInterval = static_cast<unsigned>(r.Word());
}

void ReadJfif(JpegHeader &h, SegmentReader r) {
    // Identifier 5, version 2, unit 1, densities 4 and thumbnail size 2 make 14 bytes; a segment
    // that is shorter or has another identifier is ignored, not an error.
    if (r.Left() <= 13 || !r.StartsWith("JFIF", 5))
        return;
    if (h.jfif)
        throw Error();
    h.jfif = true;
    r.Skip(5);
    if (r.Byte() != 1)
        throw Error();
    r.Byte(); // minor version
    h.jfifUnit = r.Byte();
    h.xDensity = static_cast<short>(r.Word());
    h.yDensity = static_cast<short>(r.Word());
}

void ReadAdobe(JpegHeader &h, SegmentReader r) {
    // Tested before the identifier, so once an Adobe segment is taken, any further 0xEE segment is
    // refused.
    if (h.adobe)
        throw Error();
    if (r.Left() < 12 || !r.StartsWith("Adobe", 5))
        return;
    h.adobe = true;
    // Identifier, then three 16-bit fields; the transform is the twelfth byte, hence the minimum
    // of 12.
    r.Skip(5 + 2 + 2 + 2);
    h.adobeTransform = r.Byte();
}

// Segments whose content is read past; 0xE0 and 0xEE are not among them because ReadJpegHeader
// parses those.
bool IsSkippedMarker(int marker) {
    return marker == 0xCC || (marker >= 0xE1 && marker <= 0xED) || marker == 0xEF || marker == 0xFE;
}

} // namespace

JpegHeader ReadJpegHeader(IStream &in) {
    if (ReadByte(in) != 0xFF || ReadByte(in) != 0xD8)
        throw Error();
    JpegHeader h;
    for (bool reading = true; reading;) {
        const int marker = NextMarker(in);
        switch (marker) {
        case 0xC0:
        case 0xC1:
            ReadFrame(h, SegmentReader(ReadSegment(in)));
            break;
        case 0xC4:
            ReadHuffmanTables(h, SegmentReader(ReadSegment(in)));
            break;
        case 0xDB:
            ReadQuantTables(h, SegmentReader(ReadSegment(in)));
            break;
        case 0xDD:
            ReadRestartInterval(h, SegmentReader(ReadSegment(in)));
            break;
        case 0xE0:
            ReadJfif(h, SegmentReader(ReadSegment(in)));
            break;
        case 0xEE:
            ReadAdobe(h, SegmentReader(ReadSegment(in)));
            break;
        case 0xDA:
            if (!h.frame)
                throw Error();
            [[fallthrough]];
        case 0xD9:
            // Put back in reverse so that 0xFF is read first again. An end of image stops here
            // too, and ReadScanHeader then refuses it.
            in.Unget(static_cast<std::uint8_t>(marker));
            in.Unget(0xFF);
            reading = false;
            break;
        default:
            if (!IsSkippedMarker(marker))
                throw Error();
            ReadSegment(in);
        }
    }
    const std::size_t count = h.components.size();
    if (!h.frame || (count != 1 && count != 3))
        throw Error();
    // One component is coded block by block whatever its factors say.
    if (count == 1)
        h.components[0].h = h.components[0].v = 1;
    // JFIF wins over Adobe; with neither, YCbCr is assumed unless the ids are the ASCII codes of
    // R, G and B (82, 71, 66).
    if (count == 3) {
        if (h.jfif)
            h.transform = true;
        else if (h.adobe)
            h.transform = h.adobeTransform != 0;
        else
            h.transform = !(h.components[0].id == 82 && h.components[1].id == 71 && h.components[2].id == 66);
    }
    return h;
}

std::vector<ScanEntry> ReadScanHeader(IStream &in, const JpegHeader &header) {
    if (NextMarker(in) != 0xDA)
        throw Error();
    const std::vector<std::uint8_t> content = ReadSegment(in);
    SegmentReader r(content);
    const int count = r.Byte();
    // One count byte, two bytes per component and three closing bytes: 10 for three components.
    // The closing three are not looked at.
    if (count < 1 || count > 4 || content.size() != static_cast<std::size_t>(1 + 2 * count + 3) ||
        static_cast<std::size_t>(count) != header.components.size())
        throw Error();
    std::vector<ScanEntry> entries;
    for (int i = 0; i < count; ++i) {
        const int id = r.Byte();
        const int tables = r.Byte();
        const auto found = std::find_if(header.components.begin(), header.components.end(),
                                        [id](const Component &c) { return c.id == id; });
        if (found == header.components.end())
            throw Error();
        const int component = static_cast<int>(found - header.components.begin());
        // With the count equal to the frame's, refusing repeats ensures that every component is
        // present.
        for (const ScanEntry &e : entries)
            if (e.component == component)
                throw Error();
        const int dc = tables >> 4;
        const int ac = tables & 15;
        if (dc > 3 || ac > 3)
            throw Error();
        entries.push_back({component, dc, ac});
    }
    return entries;
}

} // namespace Pelcodo::detail
