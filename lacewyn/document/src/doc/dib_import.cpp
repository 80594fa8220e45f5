/*
 * Turns device-independent bitmaps into work areas, and QImages into packed bitmaps. A packed
 * bitmap is split where its colour table ends and passed on as header bytes and pixel bytes; the
 * header's size field then picks one of two readers, both of which fill the same DibSource. From
 * that, the bit depth and colour table decide the work area's type and whether rows are copied,
 * inverted or expanded to 24 bits. Input that fails a check gives an empty pointer, and the pixel
 * bytes are measured before a row is read.
 */
#include <lacewyn/document/doc/dib_import.h>

#include <lacewyn/picture/dib_header.h>
#include <lacewyn/picture/wa_create.h>

#include <QImage>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace lacewyn {

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr int kDefaultDpi = 72;
constexpr int kCoreDpi = 300;

// What both header readers hand to the row loop. `stride` counts the stored bytes of a row with
// its padding, and `table` stays in RGBQUAD form. With height 10, picture row 0 (the bottom one)
// is stored row 0 in a bottom-up bitmap and stored row 9 in a top-down one.
struct DibSource {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 0;
    size_t stride = 0;
    std::vector<RGBQUAD> table;
    int xDpi = kDefaultDpi;
    int yDpi = kDefaultDpi;

    // The stored row that holds the picture's row `row` counted from the bottom.
    size_t RowOffset(int row) const { return static_cast<size_t>(topDown ? height - 1 - row : row) * stride; }
};

// Little-endian read without a bounds check: the caller must know that `at + 1` lies inside the
// span.
uint16_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Rounds to the nearest whole number: 2835 gives 2.835 * 25.4 + 0.5, about 72.5, so 72. Zero is
// the answer for a value that is missing, negative or out of range.
int DotsPerInch(int32_t pelsPerMetre) {
    const double dpi = std::floor(pelsPerMetre / 1000.0 * 25.4 + 0.5);
    return dpi >= 1 && dpi <= 65535 ? static_cast<int>(dpi) : 0;
}

std::optional<DibSource> ReadInfoHeader(std::span<const uint8_t> header) {
    DibLayout layout;
    DibSource source;
    // A DibError has to end here as an empty result, because the caller is noexcept and an
    // escaping exception would terminate the program.
    try {
        layout = ReadDibLayout(header);
        source.table = ReadDibColourTable(header, layout);
    } catch (const DibError &) {
        return std::nullopt;
    }
    // Rows are later found by multiplying with the stride, which works for uncompressed pixels
    // alone.
    if (layout.compression != 0)
        return std::nullopt;
    source.width = layout.width;
    source.height = layout.height;
    source.topDown = layout.topDown;
    source.bits = layout.bitCount;
    source.stride = layout.stride;
    const int x = DotsPerInch(layout.xPelsPerMeter), y = DotsPerInch(layout.yPelsPerMeter);
    // Both axes are taken or neither, so one usable value is not paired with a default for the
    // other axis.
    if (x > 0 && y > 0) {
        source.xDpi = x;
        source.yDpi = y;
    }
    return source;
}

// Reads the 12-byte header, whose sizes are unsigned 16-bit values: a height cannot be negative
// here, so `topDown` keeps its default and rows run bottom-up. The header has no resolution field,
// hence the fixed kCoreDpi.
std::optional<DibSource> ReadCoreHeader(std::span<const uint8_t> header) {
    if (header.size() < kCoreHeaderSize)
        return std::nullopt;
    DibSource source;
    source.width = U16(header, 4);
    source.height = U16(header, 6);
    source.bits = U16(header, 10);
    if (source.width == 0 || source.height == 0)
        return std::nullopt;
    // Rows are padded to four bytes: width 5 at 24 bits is 120 bits, and (120 + 31) / 32 * 4 gives
    // 16 bytes for 15 bytes of pixels.
    source.stride = (static_cast<size_t>(source.width) * source.bits + 31) / 32 * 4;
    // The table is taken as full, with three bytes an entry: 8 bits means 256 entries, so the
    // header span needs 12 + 768 = 780 bytes. The test against 16 also keeps the shift small for
    // odd depths.
    const size_t entries = source.bits < 16 ? size_t{1} << source.bits : 0;
    if (header.size() < kCoreHeaderSize + 3 * entries)
        return std::nullopt;
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t *e = header.data() + kCoreHeaderSize + 3 * i;
        source.table.push_back(RGBQUAD{e[0], e[1], e[2], 0});
    }
    source.xDpi = source.yDpi = kCoreDpi;
    return source;
}

// Tells whether a pixel's index is also its brightness, which lets the bytes be copied unchanged
// as WA_GRAY. A shorter table or a reversed ramp fails and is kept as a palette picture.
bool IsGreyRamp(const std::vector<RGBQUAD> &table) {
    if (table.size() != 256)
        return false;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].rgbRed != i || table[i].rgbGreen != i || table[i].rgbBlue != i)
            return false;
    return true;
}

bool IsColour(const RGBQUAD &e, uint8_t level) {
    return e.rgbRed == level && e.rgbGreen == level && e.rgbBlue == level;
}

// How a stored row becomes a work area row: byte for byte, with each bit flipped, or looked up in
// the table and written as three bytes a pixel.
enum class RowForm { Copy, InvertBits, Expand };

// The index of pixel x of a 1-, 4- or 8-bit row.
int PixelIndex(const uint8_t *row, int bits, int x) {
    // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 reads byte 1 shifted right by
    // 5; at 4 bits, x = 3 is the low half of byte 1 and x = 2 its high half.
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default:
        return row[x];
    }
}

// Writes blue, green, red for each pixel, so `to` must have room for 3 * width bytes.
void ExpandRow(const uint8_t *from, const DibSource &source, uint8_t *to) {
    for (int x = 0; x < source.width; ++x) {
        const size_t index = static_cast<size_t>(PixelIndex(from, source.bits, x));
        // An index past the table reads as black.
        const RGBQUAD entry = index < source.table.size() ? source.table[index] : RGBQUAD{0, 0, 0, 0};
        to[3 * x] = entry.rgbBlue;
        to[3 * x + 1] = entry.rgbGreen;
        to[3 * x + 2] = entry.rgbRed;
    }
}

std::vector<QRgb> TableOf(const QImage &image) {
    const QList<QRgb> colours = image.colorTable();
    return std::vector<QRgb>(colours.begin(), colours.end());
}

} // namespace

// `header` must contain the header with its colour table, and `bits` the pixel rows. A size field
// other than 40 or 12 leaves `read` empty and gives an empty pointer. Non-zero `force24` asks for
// WA_RGB whatever the stored depth.
WAPtr CreateWAFromDib(std::span<const uint8_t> header, std::span<const uint8_t> bits, int force24) noexcept {
    if (header.size() < 4)
        return {};
    const uint32_t size = uint32_t{header[0]} | uint32_t{header[1]} << 8 | uint32_t{header[2]} << 16 |
                          uint32_t{header[3]} << 24;
    std::optional<DibSource> read;
    if (size == kInfoHeaderSize)
        read = ReadInfoHeader(header);
    else if (size == kCoreHeaderSize)
        read = ReadCoreHeader(header);
    if (!read)
        return {};
    const DibSource &source = *read;
    if (source.bits != 1 && source.bits != 4 && source.bits != 8 && source.bits != 24)
        return {};
    // The division comes first so that the product in the second test cannot wrap round and pass
    // for a small size. After this, each stored row lies inside `bits`.
    if (source.stride > std::numeric_limits<size_t>::max() / static_cast<size_t>(source.height) ||
        source.stride * static_cast<size_t>(source.height) > bits.size())
        return {};

    int type = WA_RGB;
    RowForm form = RowForm::Copy;
    if (source.bits < 24 && force24) {
        form = RowForm::Expand;
    } else if (source.bits == 1) {
        // WA_1BIT is used for pure black and white, with a set bit meaning white. A
        // white-then-black table has its bits flipped to fit that, and another pair of colours is
        // expanded under the WA_RGB default.
        const bool pair = source.table.size() >= 2;
        if (pair && IsColour(source.table[0], 0) && IsColour(source.table[1], 255))
            type = WA_1BIT;
        else if (pair && IsColour(source.table[0], 255) && IsColour(source.table[1], 0))
            type = WA_1BIT, form = RowForm::InvertBits;
        else
            form = RowForm::Expand;
    } else if (source.bits == 4) {
        type = WA_4BIT;
    } else if (source.bits == 8) {
        type = IsGreyRamp(source.table) ? WA_GRAY : WA_8BIT;
    }
    // RGBQUAD starts with blue and PALETTEENTRY with red, so the fields are copied by name.
    // Entries past the table stay black.
    std::array<PALETTEENTRY, 256> palette{};
    for (size_t i = 0; i < source.table.size() && i < palette.size(); ++i)
        palette[i] = {source.table[i].rgbRed, source.table[i].rgbGreen, source.table[i].rgbBlue, 0};
    const WAPtr wa(NewWorkArea(type, source.width, source.height, palette.data()).get());
    if (!wa)
        return {};
    wa->SetXRes(source.xDpi);
    wa->SetYRes(source.yDpi);
    const auto access = wa->GetAccess();
    // The two row lengths may differ in padding; the shorter one keeps both reading and writing
    // within their rows.
    const size_t rowBytes = std::min<size_t>(source.stride, static_cast<size_t>(wa->GetBPLine()));
    for (int y = 0; y < source.height; ++y) {
        // Work area rows count from the bottom, and RowOffset turns that into the stored order.
        const uint8_t *from = bits.data() + source.RowOffset(y);
        uint8_t *to = access->GetWriteRow(y);
        if (!to)
            return {};
        switch (form) {
        case RowForm::Copy:
            std::memcpy(to, from, rowBytes);
            break;
        case RowForm::InvertBits:
            for (size_t i = 0; i < rowBytes; ++i)
                to[i] = static_cast<uint8_t>(~from[i]);
            break;
        case RowForm::Expand:
            ExpandRow(from, source, to);
            break;
        }
    }
    return wa;
}

// Finds where the pixels begin in one continuous block, then splits it there. The four-byte test
// for size 12 comes first because that header has its own table format and its offset is worked
// out here.
WAPtr CreateWAFromGlobalDib(std::span<const uint8_t> packed, int force24) noexcept {
    if (packed.size() < 4)
        return {};
    size_t bitsOffset = 0;
    if (packed[0] == kCoreHeaderSize && packed[1] == 0 && packed[2] == 0 && packed[3] == 0) {
        if (packed.size() < kCoreHeaderSize)
            return {};
        const int bits = U16(packed, 10);
        // At 8 bits the pixels start at 12 + 3 * 256 = 780; at 24 bits there is no table and they
        // start at 12.
        bitsOffset = kCoreHeaderSize + (bits < 16 ? 3 * (size_t{1} << std::min(bits, 15)) : 0);
    } else {
        try {
            bitsOffset = ReadDibLayout(packed).bitsOffset;
        } catch (const DibError &) {
            return {};
        }
    }
    if (bitsOffset > packed.size())
        return {};
    return CreateWAFromDib(packed.first(bitsOffset), packed.subspan(bitsOffset), force24);
}

// Produces header, colour table and bottom-up rows in one buffer. Mono and indexed images keep
// their depth, 8-bit grey gets a ramp as its table, and other formats become 24-bit.
std::vector<uint8_t> PackedDibFromImage(const QImage &source) {
    QImage image = source;
    int bits = 24;
    std::vector<QRgb> table;
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        // Format_Mono puts the leftmost pixel in the highest bit, the order a 1-bit bitmap needs;
        // an LSB image would otherwise come out mirrored within each byte.
        image = image.convertToFormat(QImage::Format_Mono);
        bits = 1;
        table = TableOf(image);
    } else if (image.format() == QImage::Format_Indexed8) {
        bits = 8;
        table = TableOf(image);
    } else if (image.format() == QImage::Format_Grayscale8) {
        bits = 8;
        for (int i = 0; i < 256; ++i)
            table.push_back(qRgb(i, i, i));
    } else {
        image = image.convertToFormat(QImage::Format_RGB888);
    }
    // The header leaves its colour count at zero, which means a full table, so a short one is
    // filled up with black to 2 or 256 entries.
    table.resize(bits < 24 ? size_t{1} << bits : 0, qRgb(0, 0, 0));
    const int width = image.width(), height = image.height();
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    std::vector<uint8_t> packed(kInfoHeaderSize + 4 * table.size() + stride * static_cast<size_t>(height), 0);
    BITMAPINFOHEADER header{};
    header.biSize = kInfoHeaderSize;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    header.biXPelsPerMeter = image.dotsPerMeterX();
    header.biYPelsPerMeter = image.dotsPerMeterY();
    std::memcpy(packed.data(), &header, sizeof header);
    uint8_t *entry = packed.data() + kInfoHeaderSize;
    for (QRgb colour : table) {
        *entry++ = static_cast<uint8_t>(qBlue(colour));
        *entry++ = static_cast<uint8_t>(qGreen(colour));
        *entry++ = static_cast<uint8_t>(qRed(colour));
        *entry++ = 0;
    }
    for (int y = 0; y < height; ++y) {
        // A positive height means that the bottom row is stored first, while scan lines count from
        // the top.
        const uchar *line = image.constScanLine(height - 1 - y);
        uint8_t *row = entry + static_cast<size_t>(y) * stride;
        if (bits == 24) {
            for (int x = 0; x < width; ++x) {
                row[3 * x] = line[3 * x + 2];
                row[3 * x + 1] = line[3 * x + 1];
                row[3 * x + 2] = line[3 * x];
            }
        } else {
            // Copies just the bytes that hold pixels, such as 2 for 10 pixels at 1 bit; the rest
            // of the stride keeps the zeros the buffer was filled with.
            std::memcpy(row, line, (static_cast<size_t>(width) * bits + 7) / 8);
        }
    }
    return packed;
}

} // namespace lacewyn
