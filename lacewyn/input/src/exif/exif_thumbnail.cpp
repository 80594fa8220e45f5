/*
 * Makes a small bitmap from the reduced pictures that JPEG and TIFF files carry beside the main
 * image. The JPEG path tries a maker note preview first and then the IFD1 thumbnail; the TIFF path
 * uses IFD1 alone. Either source delivers rows from the top, which pass through a two-row window
 * while being scaled and land in a bottom-up 24-bit DIB. The box goes in as the space available
 * and comes out as the size used. Width and height describe the main picture and may be filled
 * even when the result is null.
 */
#include <lacewyn/input/exif/exif_thumbnail.h>

#include <lacewyn/picture/bilinear_blend.h>
#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <QFileInfo>

#include <cstring>
#include <vector>

namespace {

// Thumbnails and previews larger than this are not what a camera stores; refusing them keeps
// bogus sizes in broken files from allocating or decoding for long.
constexpr std::int64_t kMaxThumbnailPixels = 16 * 1024 * 1024;

// Rows of a picture, top first, 3 bytes R, G, B per pixel.
class ThumbnailRows {
public:
    virtual ~ThumbnailRows() = default;
    // Hands out the next row and moves on, so it must not be called more than height times. The
    // pointer is good only until the next call, because a source may reuse its buffer.
    virtual const std::uint8_t *Next() = 0;
    int width = 0;
    int height = 0;
};

class DecodedJpegRows final : public ThumbnailRows {
public:
    // Keeps its own reference to the data, which the stream reads as the rows are asked for.
    explicit DecodedJpegRows(QByteArray jpeg)
        : jpeg_(std::move(jpeg)), stream_(jpeg_.constData(), static_cast<size_t>(jpeg_.size())) {
        unsigned w = 0, h = 0;
        // The decoder reports size and colour through the pointers while it is created, so they
        // can be tested right after.
        decoder_.reset(Pelcodo::CreateDecoder(&stream_, &w, &h, &colour_, nullptr, nullptr, nullptr));
        // The product is taken in 64 bits so that it cannot wrap. As both sides are at least 1,
        // passing the test also limits each to 16777216, which fits the int casts below.
        if (w == 0 || h == 0 || std::int64_t{w} * h > kMaxThumbnailPixels)
            throw Pelcodo::Error();
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        grey_.resize(static_cast<size_t>(width) * 3);
    }
    const std::uint8_t *Next() override {
        const auto *row = static_cast<const std::uint8_t *>(decoder_->ReadRow());
        // Colour rows go out as decoded; grey rows have one byte per pixel, which is repeated for
        // R, G and B.
        if (colour_)
            return row;
        for (int x = 0; x < width; ++x)
            grey_[3 * x] = grey_[3 * x + 1] = grey_[3 * x + 2] = row[x];
        return grey_.data();
    }

private:
    struct DecoderDeleter {
        void operator()(Pelcodo::Decoder *decoder) const { Pelcodo::DeleteDecoder(decoder); }
    };
    // The order of these members matters: the stream points into jpeg_ and the decoder reads the
    // stream, so they are built in this order and destroyed in reverse.
    QByteArray jpeg_;
    ISSStreamMem stream_;
    std::unique_ptr<Pelcodo::Decoder, DecoderDeleter> decoder_;
    bool colour_ = false;
    std::vector<std::uint8_t> grey_;
};

// Serves pixels that are already R, G, B without padding. The caller must make sure the array
// holds w * h * 3 bytes, as Next does not check.
class RawRgbRows final : public ThumbnailRows {
public:
    RawRgbRows(QByteArray pixels, int w, int h) : pixels_(std::move(pixels)) {
        width = w;
        height = h;
    }
    const std::uint8_t *Next() override {
        return reinterpret_cast<const std::uint8_t *>(pixels_.constData()) + std::size_t(row_++) * width * 3;
    }

private:
    QByteArray pixels_;
    int row_ = 0;
};

// The last two rows handed out, for row numbers that never go back by more than one.
class RowWindow {
public:
    explicit RowWindow(ThumbnailRows &rows) : rows_(rows) {}
    // Reads on until row y is the newest one. Skipped rows must be fetched too, as the source only
    // moves forward: after row 2, Row(5) reads 3, 4 and 5 and keeps 4 and 5.
    const std::uint8_t *Row(int y) {
        while (have_ < y) {
            // Swapping exchanges the buffers without copying, so a pointer to the row that was
            // current stays valid for one more step. BilinearDib depends on this.
            previous_.swap(current_);
            const std::uint8_t *next = rows_.Next();
            // The row is copied because the source may overwrite it at the next call.
            current_.assign(next, next + std::size_t(rows_.width) * 3);
            ++have_;
        }
        return y == have_ ? current_.data() : previous_.data();
    }

private:
    ThumbnailRows &rows_;
    // -1 means that no row has been read yet, so Row(0) fetches the first.
    int have_ = -1;
    std::vector<std::uint8_t> previous_, current_;
};

// One block holds the header and the pixel rows right behind it. Row 0 is the bottom line of the
// picture.
struct DibBlock {
    std::vector<std::uint8_t> block;
    std::size_t stride;
    std::uint8_t *Row(int bottomUp) { return block.data() + sizeof(BITMAPINFOHEADER) + stride * bottomUp; }
};

DibBlock NewDib(QSize size) {
    DibBlock dib;
    // DIB rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16.
    dib.stride = (std::size_t(size.width()) * 3 + 3) & ~std::size_t{3};
    // Filling with zeros also gives the padding bytes a defined value.
    dib.block.assign(sizeof(BITMAPINFOHEADER) + dib.stride * size.height(), 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = size.width();
    // A positive height marks the rows as bottom-up, which matches DibBlock::Row.
    header.biHeight = size.height();
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = 0;
    header.biSizeImage = static_cast<std::uint32_t>(dib.stride * size.height());
    header.biXPelsPerMeter = header.biYPelsPerMeter = 2835;
    std::memcpy(dib.block.data(), &header, sizeof header);
    return dib;
}

std::unique_ptr<lacewyn::CDib> Finish(DibBlock &dib) {
    return std::make_unique<lacewyn::CDib>(std::span<std::uint8_t>(dib.block), true);
}

// Takes for each output pixel the source pixel at the scaled position, rounded down. With 120
// source rows and 80 output rows, output rows 0, 1, 2 use source rows 0, 1, 3. These numbers never
// decrease, as RowWindow requires.
std::unique_ptr<lacewyn::CDib> NearestDib(ThumbnailRows &rows, QSize size) {
    DibBlock dib = NewDib(size);
    RowWindow window(rows);
    for (int g = 0; g < size.height(); ++g) {
        const std::uint8_t *source =
            window.Row(static_cast<int>(std::int64_t{g} * rows.height / size.height()));
        std::uint8_t *out = dib.Row(size.height() - g - 1);
        for (int k = 0; k < size.width(); ++k) {
            const std::uint8_t *pixel = source + 3 * (std::int64_t{k} * rows.width / size.width());
            // A DIB stores blue first, so red and blue change places.
            out[3 * k] = pixel[2];
            out[3 * k + 1] = pixel[1];
            out[3 * k + 2] = pixel[0];
        }
    }
    return Finish(dib);
}

// Mixes two neighbouring source rows for each output row, which is smoother than NearestDib but
// costs more.
std::unique_ptr<lacewyn::CDib> BilinearDib(ThumbnailRows &rows, QSize size) {
    DibBlock dib = NewDib(size);
    RowWindow window(rows);
    for (int g = 0; g < size.height(); ++g) {
        const lacewyn::BilinearTap tap = lacewyn::BilinearTapAt(g, rows.height, size.height());
        // The upper row must be requested first: the window cannot return to a row once it has
        // moved two beyond it, and fetching the lower one keeps this pointer valid.
        const std::uint8_t *upper = window.Row(tap.p0);
        const std::uint8_t *lower = window.Row(tap.p1);
        BlendRowBilinear(dib.Row(size.height() - g - 1), upper, lower, size.width(), rows.width, tap.f);
    }
    return Finish(dib);
}

// Compression starts at 1, uncompressed, for directories that do not state it. The two flags tell
// an absent entry from a stored 0.
struct ThumbnailEntries {
    std::uint32_t width = 0, height = 0, compression = 1, offset = 0, length = 0;
    bool hasOffset = false, hasLength = false;
};

// A SHORT sits in the first two bytes of the field, so it cannot be taken from the 32-bit value in
// a big-endian file.
std::uint32_t ShortOrLong(const CFileReader &reader, const ExifIfdEntry &entry) {
    return entry.type == 3 ? ExifGet16(entry.raw, reader.bigEndian) : entry.value;
}

// Strip tags and JPEG thumbnail tags fill the same offset and length, so one pair of fields serves
// both storage forms; the entry noted last wins.
void NoteThumbnailEntry(const CFileReader &reader, const ExifIfdEntry &entry, ThumbnailEntries *found) {
    switch (entry.tag) {
    case kTagWidth:
        found->width = ShortOrLong(reader, entry);
        break;
    case kTagHeight:
        found->height = ShortOrLong(reader, entry);
        break;
    case kTagCompression:
        found->compression = ExifGet16(entry.raw, reader.bigEndian);
        break;
    case kTagStripOffsets:
    case kTagThumbnailOffset:
        found->offset = ShortOrLong(reader, entry);
        found->hasOffset = true;
        break;
    case kTagStripByteCounts:
    case kTagThumbnailLength:
        found->length = ShortOrLong(reader, entry);
        found->hasLength = true;
        break;
    default:
        break;
    }
}

// The IFD1 thumbnail at base + offset, nearest-mapped into the box.
std::unique_ptr<lacewyn::CDib> Ifd1Thumbnail(CFileReader &reader, std::uint64_t base, std::uint32_t ifd1,
                                             ThumbnailEntries found, QSize *box) {
    // Entries of IFD1 replace what the caller passed in, which thus serves only as a fallback.
    for (const ExifIfdEntry &entry : ExifReadDirectory(reader, base, ifd1))
        NoteThumbnailEntry(reader, entry, &found);
    // Checking against the file before ReadBlock keeps an invented length from causing a huge
    // read.
    if (!found.hasOffset || !found.hasLength || found.length == 0 ||
        !reader.Fits(base + found.offset, found.length))
        return {};
    reader.Seek(base + found.offset);
    // Compression 6 means that the thumbnail is a complete JPEG stream.
    if (found.compression == 6) {
        DecodedJpegRows rows(reader.ReadBlock(found.length));
        const QSize size = FitExifThumbnail(rows.width, rows.height, *box);
        if (size.isEmpty())
            return {};
        *box = size;
        return NearestDib(rows, size);
    }
    // Raw data is used only if its length is exactly three bytes per pixel: 160 by 120 needs
    // 57600. That is what RawRgbRows relies on.
    if (found.compression == 1 && std::uint64_t{found.width} * found.height * 3 == found.length &&
        std::int64_t{found.width} * found.height <= kMaxThumbnailPixels) {
        RawRgbRows rows(reader.ReadBlock(found.length), static_cast<int>(found.width),
                        static_cast<int>(found.height));
        const QSize size = FitExifThumbnail(rows.width, rows.height, *box);
        if (size.isEmpty())
            return {};
        *box = size;
        return NearestDib(rows, size);
    }
    return {};
}

// The maker note's preview JPEG, bilinear-mapped into the box; null when it is none or broken.
std::unique_ptr<lacewyn::CDib> MakerNotePreview(CFileReader &reader, std::uint64_t base,
                                                const ExifIfdEntry &entry, QSize *box) {
    try {
        const QByteArray data = ExifReadEntryBytes(reader, base, entry);
        // FF D8 opens every JPEG stream; maker notes in other formats are turned away before a
        // decoder is made.
        if (data.size() < 2 || std::uint8_t(data[0]) != 0xFF || std::uint8_t(data[1]) != 0xD8)
            return {};
        DecodedJpegRows rows(data);
        const QSize size = FitExifThumbnail(rows.width, rows.height, *box);
        if (size.isEmpty())
            return {};
        // The box is changed only after the whole picture has been decoded. If decoding breaks
        // off, the caller goes on to the IFD1 thumbnail and still needs the original box.
        auto dib = BilinearDib(rows, size);
        *box = size;
        return dib;
    } catch (const Pelcodo::Error &) {
    } catch (const ExifEof &) {
    }
    return {};
}

// Compares only the part after the last dot and ignores case, so "A.JPG" matches "jpg".
bool HasSuffix(const QString &path, std::initializer_list<const char *> suffixes) {
    const QString suffix = QFileInfo(path).suffix();
    for (const char *wanted : suffixes)
        if (suffix.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Gives the largest size with the picture's proportions that fits the box, enlarging small
// pictures too. An empty box or picture gives an empty size, which callers treat as no thumbnail.
QSize FitExifThumbnail(int width, int height, QSize box) {
    const std::int64_t W = box.width(), H = box.height(), w = width, h = height;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return {};
    // Compares W / w with H / h by cross-multiplying, which avoids fractions. For 160 by 120 in a
    // 100 by 100 box, 12000 < 16000, so the width limits and the result is 100 by 75. The minimum
    // of 1 keeps very narrow pictures from vanishing.
    if (W * h < H * w)
        return QSize(static_cast<int>(W), static_cast<int>(std::max<std::int64_t>(1, W * h / w)));
    return QSize(static_cast<int>(std::max<std::int64_t>(1, H * w / h)), static_cast<int>(H));
}

// Both source rows need sourceWidth pixels in R, G, B order and `out` needs room for outWidth
// pixels; the result is in B, G, R order.
void BlendRowBilinear(std::uint8_t *out, const std::uint8_t *upper, const std::uint8_t *lower, int outWidth,
                      int sourceWidth, int rowFraction) {
    std::vector<lacewyn::BilinearTap> columns(static_cast<size_t>(outWidth));
    for (int i = 0; i < outWidth; ++i)
        columns[i] = lacewyn::BilinearTapAt(i, sourceWidth, outWidth);
    // The blend keeps the channel order of its input, so the swap to B, G, R follows as a separate
    // pass.
    lacewyn::BlendRow<3, false>(upper, lower, rowFraction, columns, out);
    for (int i = 0; i < outWidth; ++i)
        std::swap(out[3 * i], out[3 * i + 2]);
}

std::unique_ptr<lacewyn::CDib> GetJpegExifThumbnailFrom(CFileReader &reader, QSize *box, int *width,
                                                        int *height, int *makerNote) {
    *width = *height = 0;
    *makerNote = 0;
    try {
        // This also stores the size found in the JPEG itself, which remains set when there is no
        // Exif block and null is returned.
        if (FindJpegExifAndSizeIn(reader, width, height) == 0)
            return {};
        ExifLocation location;
        if (!LocateExif(reader, &location))
            return {};
        std::uint32_t ifd1 = 0, exif = 0;
        ThumbnailEntries found;
        // Fills only a dimension that is still 0, so the size from the JPEG comes first, then
        // IFD0, then the EXIF directory.
        const auto noteSize = [&](const ExifIfdEntry &entry) {
            if ((entry.tag == kTagWidth || entry.tag == kTagPixelXDimension) && *width == 0)
                *width = static_cast<int>(ShortOrLong(reader, entry));
            if ((entry.tag == kTagHeight || entry.tag == kTagPixelYDimension) && *height == 0)
                *height = static_cast<int>(ShortOrLong(reader, entry));
        };
        for (const ExifIfdEntry &entry : ExifReadDirectory(reader, location.base, location.ifd0, &ifd1)) {
            noteSize(entry);
            // IFD0 may carry the thumbnail's offset and length; they are kept for an IFD1 that
            // lacks them.
            if (entry.tag == kTagThumbnailOffset || entry.tag == kTagThumbnailLength)
                NoteThumbnailEntry(reader, entry, &found);
            if (entry.tag == kTagExifDirectory)
                exif = entry.value;
        }
        // Without a separate second directory the search ends here, before any maker note is
        // tried.
        if (ifd1 == 0 || ifd1 == location.ifd0)
            return {};
        if (exif != 0 && exif != location.ifd0) {
            for (const ExifIfdEntry &entry : ExifReadDirectory(reader, location.base, exif)) {
                noteSize(entry);
                if (entry.tag != kTagMakerNote || ExifValueSize(entry.type, entry.count) == 0)
                    continue;
                // The first preview that decodes is used; after a null the loop looks at the
                // remaining entries.
                if (auto preview = MakerNotePreview(reader, location.base, entry, box)) {
                    *makerNote = 1;
                    return preview;
                }
            }
        }
        return Ifd1Thumbnail(reader, location.base, ifd1, found, box);
    } catch (...) {
        return {};
    }
}

std::unique_ptr<lacewyn::CDib> GetJpegExifThumbnail(const QString &path, QSize *box, int *width, int *height,
                                                    int *makerNote) {
    *width = *height = 0;
    *makerNote = 0;
    if (!HasSuffix(path, {"jpg"}))
        return {};
    try {
        CFileReader reader(path);
        return GetJpegExifThumbnailFrom(reader, box, width, height, makerNote);
    } catch (...) {
        return {};
    }
}

// On success returns 1 and leaves the reader standing at IFD1; that position is how the caller
// learns the offset. The size is taken from IFD0 even if there is no second directory.
int SeekTiffThumbnailDirectory(CFileReader &reader, int *width, int *height) {
    reader.Seek(0);
    ExifReaderScope scope(reader);
    ExifCheckHeader();
    const std::uint32_t ifd0 = ExifRead32();
    std::uint32_t ifd1 = 0;
    for (const ExifIfdEntry &entry : ExifReadDirectory(reader, 0, ifd0, &ifd1)) {
        if (entry.tag == kTagWidth)
            *width = static_cast<int>(ShortOrLong(reader, entry));
        else if (entry.tag == kTagHeight)
            *height = static_cast<int>(ShortOrLong(reader, entry));
    }
    if (ifd1 == 0 || ifd1 == ifd0)
        return 0;
    reader.Seek(ifd1);
    return 1;
}

std::unique_ptr<lacewyn::CDib> GetTiffExifThumbnailFrom(CFileReader &reader, QSize *box, int *width,
                                                        int *height) {
    *width = *height = 0;
    try {
        // The directory must be found before the seek, and || keeps that order and skips the seek
        // if it fails.
        if (FindExifDirectory(reader) == 0 || !SeekTiffThumbnailDirectory(reader, width, height))
            return {};
        // Offsets in a TIFF count from the start of the file, hence base 0. The position was set
        // from a 32-bit offset, so the cast loses nothing.
        return Ifd1Thumbnail(reader, 0, static_cast<std::uint32_t>(reader.Position()), {}, box);
    } catch (...) {
        return {};
    }
}

// The suffix is tested before the file is opened. `flag` is 0 on every return, as this path looks
// at no maker note.
std::unique_ptr<lacewyn::CDib> GetTiffExifThumbnail(const QString &path, QSize *box, int *width, int *height,
                                                    int *flag) {
    *width = *height = 0;
    *flag = 0;
    if (!HasSuffix(path, {"tif", "dng"}))
        return {};
    try {
        CFileReader reader(path);
        return GetTiffExifThumbnailFrom(reader, box, width, height);
    } catch (...) {
        return {};
    }
}
