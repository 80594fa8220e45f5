/*
 * Assembles TIFF files byte by byte for the tests and reads them back. TiffBuilder's setters only
 * collect fields and image data, and chain lays them out through Writer, which applies the byte
 * order. Offsets are known only once the bytes before them are written, so each directory's
 * position is patched into the link left earlier. BitWriter packs codes for the two LZW functions,
 * and readWhole and readCode pass a finished file through ReadSession.
 */
#include "tiff_builder.h"

#include <algorithm>
#include <map>

namespace rdtif::test {

namespace {

// Both the finished file and the pieces chain prepares on the side go through this class with the
// same byte order, so their bytes can be appended to one another unchanged.
class Writer {
public:
    explicit Writer(bool big) : big_(big) {}
    Bytes bytes;
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) {
        if (big_) {
            u8(uint8_t(v >> 8));
            u8(uint8_t(v));
        } else {
            u8(uint8_t(v));
            u8(uint8_t(v >> 8));
        }
    }
    // Splits into halves and leaves the order inside each to u16: 0x01020304 becomes 01 02 03 04
    // big-endian and 04 03 02 01 little-endian.
    void u32(uint32_t v) {
        if (big_) {
            u16(uint16_t(v >> 16));
            u16(uint16_t(v));
        } else {
            u16(uint16_t(v));
            u16(uint16_t(v >> 16));
        }
    }
    // Overwrites four bytes already written, so at + 4 must not pass the end of bytes.
    void patch32(size_t at, uint32_t v) {
        Writer w(big_);
        w.u32(v);
        std::copy(w.bytes.begin(), w.bytes.end(), bytes.begin() + long(at));
    }
    void value(uint16_t type, uint32_t v) {
        if (type == 1 || type == 2 || type == 6 || type == 7)
            u8(uint8_t(v));
        else if (type == 3 || type == 8)
            u16(uint16_t(v));
        else
            u32(v);
    }

private:
    bool big_;
};

// A rational counts as one value of 8 bytes, so even a single one is too large for the four-byte
// slot of a directory entry.
uint32_t size(uint16_t type) {
    return type == 3 || type == 8                  ? 2
           : type == 4 || type == 9 || type == 11  ? 4
           : type == 5 || type == 10 || type == 12 ? 8
                                                   : 1;
}

} // namespace

// Replaces an earlier field with the same tag, which lets a test override what grey has set.
TiffBuilder &TiffBuilder::field(uint16_t tag, uint16_t type, std::vector<uint32_t> values) {
    std::erase_if(fields_, [&](const Field &f) { return f.tag == tag; });
    fields_.push_back({tag, type, std::move(values), {}});
    return *this;
}

// The terminating zero is part of the count: "abc" makes four bytes and still fits in the
// directory entry, while "abcd" makes five and goes outside it.
TiffBuilder &TiffBuilder::ascii(uint16_t tag, const std::string &text) {
    Bytes raw(text.begin(), text.end());
    raw.push_back(0);
    fields_.push_back({tag, 2, {}, raw});
    return *this;
}

// Strips and tiles share data_, so the later of the two calls decides both the data and the tags
// chain writes for it.
TiffBuilder &TiffBuilder::strips(std::vector<Bytes> data) {
    data_ = std::move(data);
    tiled_ = false;
    return *this;
}

TiffBuilder &TiffBuilder::tiles(std::vector<Bytes> data) {
    data_ = std::move(data);
    tiled_ = true;
    return *this;
}

TiffBuilder TiffBuilder::grey(uint32_t width, uint32_t height, uint32_t bits, Bytes data, bool bigEndian) {
    TiffBuilder b(bigEndian);
    b.longs(256, {width}).longs(257, {height}).shorts(258, {bits}).shorts(262, {1}).strips({std::move(data)});
    return b;
}

// The list must not be empty, and its first image sets the byte order of the whole file. Each
// image is written as data, directory, then outside values. A 2 by 2 grey picture of 8 bits has
// its data at 8, its directory at 12 with six entries, and ends at 12 + 2 + 72 + 4 = 90.
Bytes TiffBuilder::chain(const std::vector<TiffBuilder> &images) {
    const bool big = images.front().bigEndian_;
    Writer w(big);
    w.u8(big ? 'M' : 'I');
    w.u8(big ? 'M' : 'I');
    w.u16(42);
    w.u32(0);
    // The place of the link to patch next: first the header's, then the one ending each directory.
    // The last link keeps its zero, which ends the chain.
    size_t linkAt = 4;
    for (const TiffBuilder &image : images) {
        std::vector<uint32_t> offsets, counts;
        for (const Bytes &d : image.data_) {
            offsets.push_back(uint32_t(w.bytes.size()));
            counts.push_back(uint32_t(d.size()));
            w.bytes.insert(w.bytes.end(), d.begin(), d.end());
            // The filler comes after the count is taken, so no strip's or tile's count includes
            // it.
            w.bytes.insert(w.bytes.end(), image.gap_, 0xEE);
        }
        std::vector<Field> fields = image.fields_;
        // An image without data gets no offset and count fields of its own, so a test can supply
        // them itself.
        if (!image.data_.empty()) {
            fields.push_back({uint16_t(image.tiled_ ? 324 : 273), 4, offsets, {}});
            fields.push_back({uint16_t(image.tiled_ ? 325 : 279), 4, counts, {}});
        }
        // TIFF wants directory entries in ascending tag order. Being stable, the sort keeps fields
        // with equal tags in the order they were added.
        std::stable_sort(fields.begin(), fields.end(),
                         [](const Field &a, const Field &b) { return a.tag < b.tag; });
        // Directories start at even offsets. The directory's own length is even too, so padding
        // each outside value to an even length keeps all of them aligned.
        if (w.bytes.size() % 2)
            w.u8(0);
        const uint32_t directory = uint32_t(w.bytes.size());
        w.patch32(linkAt, directory);
        size_t outside = directory + 2 + 12 * fields.size() + 4;
        Writer values(big);
        w.u16(uint16_t(fields.size()));
        for (const Field &f : fields) {
            // A rational takes two entries of values, so its count is half their number, and each
            // half is written as a 4-byte long.
            const uint32_t count = f.type == 2                     ? uint32_t(f.raw.size())
                                   : (f.type == 5 || f.type == 10) ? uint32_t(f.values.size() / 2)
                                                                   : uint32_t(f.values.size());
            Writer v(big);
            if (f.type == 2)
                v.bytes = f.raw;
            else
                for (uint32_t x : f.values)
                    v.value(f.type == 5 || f.type == 10 ? 4 : f.type, x);
            w.u16(f.tag);
            w.u16(f.type);
            w.u32(count);
            if (uint64_t(count) * size(f.type) <= 4) {
                // Short values sit at the start of the slot in either byte order: a single short 8
                // becomes 00 08 00 00 big-endian and 08 00 00 00 little-endian.
                v.bytes.resize(4, 0);
                w.bytes.insert(w.bytes.end(), v.bytes.begin(), v.bytes.end());
            } else {
                w.u32(uint32_t(outside + values.bytes.size()));
                values.bytes.insert(values.bytes.end(), v.bytes.begin(), v.bytes.end());
                if (values.bytes.size() % 2)
                    values.u8(0);
            }
        }
        linkAt = w.bytes.size();
        w.u32(0);
        w.bytes.insert(w.bytes.end(), values.bytes.begin(), values.bytes.end());
    }
    return w.bytes;
}

// Takes the low length bits of bits, highest first, and ignores those above. Up to seven bits wait
// in current_ until a later call or align completes the byte.
void BitWriter::put(uint32_t bits, int length) {
    for (int i = length - 1; i >= 0; --i) {
        current_ = current_ << 1 | ((bits >> i) & 1);
        if (++used_ == 8) {
            bytes_.push_back(uint8_t(current_));
            current_ = 0;
            used_ = 0;
        }
    }
}

void BitWriter::putBits(const char *text) {
    for (const char *c = text; *c; ++c)
        if (*c == '0' || *c == '1')
            put(*c == '1', 1);
}

// Pads with zero bits, so a pending 011 becomes 0x60; on a byte boundary it adds nothing.
void BitWriter::align() {
    while (used_ != 0)
        put(0, 1);
}

Bytes BitWriter::take() {
    align();
    return std::move(bytes_);
}

namespace {

// Early change: the width grows one code before it must, to 10 bits at 511 rather than 512.
int widthFor(uint32_t nextFree) {
    return nextFree < 511 ? 9 : nextFree < 1023 ? 10 : nextFree < 2047 ? 11 : 12;
}

} // namespace

Bytes lzwEncode(const Bytes &data) {
    BitWriter out;
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
    uint32_t nextFree = 258;
    // The decoder lags one code behind the encoder in adding entries.
    int width = 9;
    out.put(256, width);
    uint32_t prefix = data.empty() ? 257 : data[0];
    for (size_t i = 1; i < data.size(); ++i) {
        const auto found = table.find({prefix, data[i]});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.put(prefix, width);
        table[{prefix, data[i]}] = nextFree++;
        // Hence the minus one: adding entry 510 leaves 9 bits, and adding entry 511 makes the next
        // code 10 bits wide.
        width = widthFor(nextFree - 1);
        // Clear goes out at the old 12-bit width, before both sides start again at 9 bits with 258
        // as the first free entry.
        if (nextFree == 4093) {
            out.put(256, width);
            table.clear();
            nextFree = 258;
            width = 9;
        }
        prefix = data[i];
    }
    if (!data.empty())
        out.put(prefix, width);
    // After the last data code the decoder has caught up with the table, so nextFree counts here
    // without the minus one.
    out.put(257, widthFor(nextFree));
    return out.take();
}

Bytes lzwCodes(const std::vector<uint16_t> &codes) {
    BitWriter out;
    out.put(256, 9);
    uint32_t nextFree = 258;
    for (size_t i = 0; i < codes.size(); ++i) {
        out.put(codes[i], widthFor(nextFree));
        // The first code after a Clear adds no table entry, so codes[254] is the first one written
        // with 10 bits. No end code is appended; a caller who wants one passes 257.
        if (i > 0)
            ++nextFree;
    }
    return out.take();
}

} // namespace rdtif::test

#include "read_session.h"

namespace rdtif::test {

// band must be at least 1, since the loop advances by it. With 20 rows and a band of 7 the reads
// start at rows 0, 7 and 14, and the last asks for 6 rows.
Decoded readWhole(const Bytes &file, uint32_t band, int image) {
    Decoded d;
    ReadSession session(std::make_unique<MemorySource>(file), image, d.palette.data());
    d.announcement = session.announcement();
    const Announcement &a = d.announcement;
    // Clamped before setup, so the session is prepared for the same band height the loop then
    // uses.
    band = std::min(band, a.maxBandRows);
    session.setup(band);
    d.rows.resize(size_t(a.height) * a.bytesPerLine);
    for (uint32_t row = 0; row < a.height; row += band)
        session.readBand(row, std::min(band, a.height - row), d.rows.data() + size_t(row) * a.bytesPerLine);
    return d;
}

// Only a Failure is turned into a code; other exceptions pass through. On success *failure is left
// untouched.
int readCode(const Bytes &file, Failure *failure) {
    try {
        readWhole(file);
        return 0;
    } catch (const Failure &f) {
        if (failure)
            *failure = f;
        return f.code();
    }
}

} // namespace rdtif::test
