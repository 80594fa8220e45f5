#include <lacewyn/document/archive/work_area_stream.h>

#include <QIODevice>

#include <kvwa/wa_conv.h>

#include <zlib.h>

#include <array>
#include <memory>
#include <vector>

namespace lacewyn {

namespace {

using KvWA2000::ReadWA;
using KvWA2000::WA;

// The zlib version the stream format was made with; zlib checks only its major number, so every
// 1.x library accepts it.
constexpr char kZlibVersion[] = "1.0.4";
constexpr int kPaletteBytes = 256 * 4;

int BitsPerPixel(int type) {
    return WATypeBitsPerPixel(type);
}

bool IsPixelType(int type) {
    return BitsPerPixel(type) != 0;
}

// A 4-bit image is stored as an 8-bit one with its 16 colours, the only indexed form the stream
// keeps a palette for.
int StoredType(const ReadWA &workArea) {
    return workArea.GetType() == WA_4BIT ? WA_8BIT : workArea.GetType();
}

void WriteHeader(Archive &archive, const ReadWA *workArea) {
    if (!workArea) {
        for (int i = 0; i < 3; ++i)
            archive.WriteInt32(-1);
        return;
    }
    archive.WriteInt32(workArea->GetW());
    archive.WriteInt32(workArea->GetH());
    archive.WriteInt32(StoredType(*workArea));
    if (StoredType(*workArea) == WA_8BIT) {
        std::array<PALETTEENTRY, 256> palette{};
        workArea->GetPaletteEntries(0, workArea->GetType() == WA_4BIT ? 16 : 256, palette.data());
        std::array<uint8_t, kPaletteBytes> bytes{};
        for (size_t i = 0; i < palette.size(); ++i) {
            bytes[4 * i] = palette[i].peRed;
            bytes[4 * i + 1] = palette[i].peGreen;
            bytes[4 * i + 2] = palette[i].peBlue;
            bytes[4 * i + 3] = palette[i].peFlags;
        }
        archive.WriteBytes(bytes);
    }
}

// Reads and checks the header and creates the empty work area; null for "none".
WAPtr ReadHeader(Archive &archive, int64_t bytesPerRowAtLeast, KvWA2000::BandRows bandRows = {256}) {
    const int32_t width = archive.ReadInt32();
    const int32_t height = archive.ReadInt32();
    const int32_t type = archive.ReadInt32();
    if (width == -1 && height == -1 && type == -1)
        return {};
    if (width < 1 || height < 1 || !IsPixelType(type))
        Archive::Fail(ArchiveException::BadFormat, "invalid work-area header");
    if (width > kMaxWorkAreaSide || height > kMaxWorkAreaSide ||
        static_cast<int64_t>(width) * height > kMaxWorkAreaPixels)
        Archive::Fail(ArchiveException::BadFormat, "work area too large");
    std::array<PALETTEENTRY, 256> palette{};
    if (type == WA_8BIT) {
        std::array<uint8_t, kPaletteBytes> bytes{};
        archive.ReadBytes(bytes);
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
    }
    archive.Require(static_cast<uint64_t>(height) * bytesPerRowAtLeast);
    try {
        if (type == WA_8BIT)
            return WAPtr(new WA(type, width, height, palette.data(), false));
        return WAPtr(new WA(type, width, height, bandRows, false));
    } catch (const KvWA2000::Except &) {
        Archive::Fail(ArchiveException::Generic, "cannot create work area");
    }
}

struct Deflater {
    z_stream stream{};
    Deflater() {
        if (deflateInit_(&stream, Z_DEFAULT_COMPRESSION, kZlibVersion, sizeof(z_stream)) != Z_OK)
            Archive::Fail(ArchiveException::Generic, "cannot start compressor");
    }
    ~Deflater() { deflateEnd(&stream); }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;
};

struct Inflater {
    z_stream stream{};
    Inflater() {
        if (inflateInit_(&stream, kZlibVersion, sizeof(z_stream)) != Z_OK)
            Archive::Fail(ArchiveException::Generic, "cannot start decompressor");
        // Rows end in partial flushes and the stream never ends, so its checksum is never
        // compared: computing it would only cost time.
        inflateValidate(&stream, 0);
    }
    ~Inflater() { inflateEnd(&stream); }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;
};

// Deflates one row with a partial flush, calling deflate until the row's output is complete:
// a noisy row can come out larger than any fixed buffer. The buffer only grows, so rows after
// the first neither allocate nor clear it; answers the row's compressed size.
size_t DeflateRow(z_stream &stream, const uint8_t *row, size_t stride, std::vector<uint8_t> &out) {
    if (out.size() < std::max<size_t>(2 * stride, 64))
        out.resize(std::max<size_t>(2 * stride, 64));
    stream.next_in = const_cast<Bytef *>(row);
    stream.avail_in = static_cast<uInt>(stride);
    size_t produced = 0;
    for (;;) {
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        const int result = deflate(&stream, Z_PARTIAL_FLUSH);
        if (result != Z_OK && result != Z_BUF_ERROR)
            Archive::Fail(ArchiveException::Generic, "compression failed");
        produced = out.size() - stream.avail_out;
        if (stream.avail_in == 0 && stream.avail_out != 0)
            return produced;
        out.resize(out.size() * 2);
    }
}

void InflateRow(z_stream &stream, std::vector<uint8_t> &chunk, uint8_t *row, size_t stride) {
    stream.next_in = chunk.data();
    stream.avail_in = static_cast<uInt>(chunk.size());
    stream.next_out = row;
    stream.avail_out = static_cast<uInt>(stride);
    const int result = inflate(&stream, Z_PARTIAL_FLUSH);
    if ((result != Z_OK && result != Z_BUF_ERROR) || stream.avail_out != 0 || stream.avail_in != 0)
        Archive::Fail(ArchiveException::BadFormat, "corrupt compressed row");
    // Nothing may be left over for the next row.
    uint8_t extra = 0;
    stream.next_out = &extra;
    stream.avail_out = 1;
    const int rest = inflate(&stream, Z_PARTIAL_FLUSH);
    if (stream.avail_out == 0 || (rest != Z_OK && rest != Z_BUF_ERROR))
        Archive::Fail(ArchiveException::BadFormat, "compressed row longer than a row");
}

} // namespace

void WriteWorkArea(Archive &archive, const ReadWA *workArea) {
    WriteHeader(archive, workArea);
    if (!workArea)
        return;
    const bool widen = workArea->GetType() == WA_4BIT;
    // The stride the reader gives the stored type.
    const size_t stride = widen ? (static_cast<size_t>(workArea->GetW()) + 3) / 4 * 4
                                : static_cast<uint32_t>(workArea->GetBPLine());
    std::vector<uint8_t> wide(widen ? stride : 0);
    Deflater deflater;
    std::vector<uint8_t> chunk;
    const auto access = workArea->GetReadAccess();
    for (int y = 0; y < workArea->GetH(); ++y) {
        const uint8_t *row = access->GetReadRow(y);
        if (!row)
            Archive::Fail(ArchiveException::Generic, "cannot read work-area row");
        if (widen) {
            WA_Conv_4_To_8(row, 0, workArea->GetW(), wide.data());
            row = wide.data();
        }
        const size_t size = DeflateRow(deflater.stream, row, stride, chunk);
        archive.WriteInt32(static_cast<int32_t>(size));
        archive.WriteBytes(std::span(chunk.data(), size));
    }
}

WAPtr ReadWorkArea(Archive &archive, KvWA2000::BandRows bandRows) {
    WAPtr workArea = ReadHeader(archive, 4, bandRows);
    if (!workArea)
        return workArea;
    const size_t stride = static_cast<uint32_t>(workArea->GetBPLine());
    const int64_t maxChunk = 2 * static_cast<int64_t>(stride) + 64;
    Inflater inflater;
    std::vector<uint8_t> chunk;
    const auto access = workArea->GetAccess();
    for (int y = 0; y < workArea->GetH(); ++y) {
        const int32_t length = archive.ReadInt32();
        if (length < 0 || length > maxChunk)
            Archive::Fail(ArchiveException::BadFormat, "invalid compressed row length");
        archive.Require(static_cast<uint64_t>(length));
        chunk.resize(static_cast<uint32_t>(length));
        archive.ReadBytes(chunk);
        InflateRow(inflater.stream, chunk, access->GetWriteRow(y), stride);
    }
    return workArea;
}

WAPtr ReadWorkAreaRaw(Archive &archive) {
    // The header is read twice, so the whole image is checked against the bytes left before
    // anything is allocated.
    const int64_t start = archive.Device().pos();
    const int32_t width = archive.ReadInt32();
    archive.ReadInt32();
    const int32_t type = archive.ReadInt32();
    archive.Device().seek(start);
    const int64_t minRow =
        std::max<int64_t>(1, (static_cast<int64_t>(std::max(width, 0)) * BitsPerPixel(type) + 7) / 8);
    WAPtr workArea = ReadHeader(archive, minRow);
    if (!workArea)
        return workArea;
    const size_t stride = static_cast<uint32_t>(workArea->GetBPLine());
    const auto access = workArea->GetAccess();
    for (int y = 0; y < workArea->GetH(); ++y)
        archive.ReadBytes(std::span(access->GetWriteRow(y), stride));
    return workArea;
}

} // namespace lacewyn
