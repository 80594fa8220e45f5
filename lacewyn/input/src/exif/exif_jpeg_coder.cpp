/*
 * Makes the small JPEG pictures that accompany EXIF data, entirely in memory. Both makers check
 * the source, fit its size into a box and hand EncodeJpegRows a callback that produces one RGB row
 * at a time from the source's BGR rows. The thumbnail picks the nearest earlier pixel, while the
 * preview blends neighbouring rows and pixels. An empty array means failure.
 */
#include <lacewyn/input/exif/exif_thumbnail.h>
#include <lacewyn/input/exif/exif_writer.h>

#include <pelcodo/coder.h>
#include <streams/oss_stream.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct MemoryFile {
    char *data = nullptr;
    std::size_t size = 0;
    // Declared last so that data and size have their initial values before open_memstream receives
    // their addresses.
    std::FILE *file = nullptr;
    MemoryFile() : file(open_memstream(&data, &size)) {}
    ~MemoryFile() {
        if (file)
            std::fclose(file);
        std::free(data);
    }
    QByteArray Take() {
        // The buffer and its size are final only once the stream is closed. Clearing file keeps
        // the destructor from closing it again; the destructor still frees the buffer, as the
        // array holds a copy.
        std::fclose(file);
        file = nullptr;
        return QByteArray(data, static_cast<qsizetype>(size));
    }
};

struct CoderDeleter {
    void operator()(Pelcodo::Coder *coder) const { Pelcodo::DeleteCoder(coder); }
};

// The fitted size of a w × h picture in the landscape box (or the portrait one).
QSize FitBox(int width, int height, int longSide, int shortSide) {
    const std::int64_t w = width, h = height;
    // A square picture gets the portrait box. The products are 64-bit so that large sizes do not
    // overflow.
    const std::int64_t boxW = h < w ? longSide : shortSide, boxH = h < w ? shortSide : longSide;
    // The side that meets the box first decides the scale: 4000 × 1000 in 160 × 120 gives 160 ×
    // 40. Smaller pictures are enlarged to the box.
    QSize size =
        h * boxW < w * boxH ? QSize(int(boxW), int(h * boxW / w)) : QSize(int(w * boxH / h), int(boxH));
    // A very long picture can round down to nothing: 10000 × 10 gives a height of 0, raised here
    // to 1.
    return size.expandedTo(QSize(1, 1));
}

bool SourceSize(const CAbstractWriteWA *source, int *width, int *height) {
    // Sources answer 0 for success, but not every one answers at all: the values decide.
    int format = 0;
    *width = *height = 0;
    source->GetSize(0, 0, width, height);
    source->GetFormat(0, 0, &format);
    return format == 16 && *width > 0 && *height > 0;
}

std::size_t RowBytes(int width) {
    // Rows of 24-bit pixels are padded to a multiple of four bytes: 5 pixels need 15 bytes and
    // take 16.
    return ((24 * std::size_t(width) + 31) / 32) * 4;
}

} // namespace

QByteArray EncodeJpegRows(int width, int height, int quality,
                          const std::function<bool(int top, std::uint8_t *rgb)> &fillRow) {
    try {
        MemoryFile memory;
        if (!memory.file)
            return {};
        OSSStream stream(memory.file);
        std::vector<std::uint8_t> row(RowBytes(width));
        {
            // The inner block destroys the coder before Take closes the file it writes to through
            // the stream.
            std::unique_ptr<Pelcodo::Coder, CoderDeleter> coder(
                Pelcodo::CreateCoder(&stream, width, height, true, quality, true, true, 2, 300, 300));
            for (int top = 0; top < height; ++top) {
                if (!fillRow(top, row.data()))
                    return {};
                coder->WriteRow(row.data());
            }
        }
        return memory.Take();
    } catch (...) {
        return {};
    }
}

QByteArray MakeExifThumbnail(const CAbstractWriteWA *source, QSize *size) {
    int width = 0, height = 0;
    if (!SourceSize(source, &width, &height))
        return {};
    *size = FitBox(width, height, 160, 120);
    std::vector<std::uint8_t> bgr(RowBytes(width));
    const QSize out = *size;
    return EncodeJpegRows(out.width(), out.height(), 75, [&](int top, std::uint8_t *rgb) {
        // Row 0 of the result asks for source row height - 1, as the source counts from the
        // bottom. With 480 rows scaled to 120, row 1 maps to 4 from the top and fetches 475.
        const int sourceTop = static_cast<int>(std::int64_t{top} * height / out.height());
        if (source->GetRow(0, 0, height - 1 - sourceTop, bgr.data()) != 0)
            return false;
        for (int k = 0; k < out.width(); ++k) {
            const std::uint8_t *pixel = bgr.data() + 3 * (std::int64_t{k} * width / out.width());
            rgb[3 * k] = pixel[2];
            rgb[3 * k + 1] = pixel[1];
            rgb[3 * k + 2] = pixel[0];
        }
        return true;
    });
}

QByteArray MakeMakerNotePreview(const CAbstractWriteWA *source, QSize *size) {
    int width = 0, height = 0;
    if (!SourceSize(source, &width, &height))
        return {};
    *size = FitBox(width, height, 320, 240);
    std::vector<std::uint8_t> upper(RowBytes(width)), lower(RowBytes(width));
    const QSize out = *size;
    return EncodeJpegRows(out.width(), out.height(), 90, [&](int top, std::uint8_t *rgb) {
        // The source row is computed in sixteenths to keep a fraction for blending. With 1000 rows
        // scaled to 213, row 1 gives 75, which is row 4 and 11/16 of the way to row 5.
        const std::int64_t sixteenths = std::int64_t{top} * 16 * height / out.height();
        const int row = static_cast<int>(sixteenths / 16);
        // The last row has no successor and is blended with itself.
        const int next = row + 1 < height ? row + 1 : row;
        if (source->GetRow(0, 0, height - 1 - row, upper.data()) != 0 ||
            source->GetRow(0, 0, height - 1 - next, lower.data()) != 0)
            return false;
        // B, G, R rows in give R, G, B out.
        BlendRowBilinear(rgb, upper.data(), lower.data(), out.width(), width,
                         static_cast<int>(sixteenths % 16));
        return true;
    });
}
