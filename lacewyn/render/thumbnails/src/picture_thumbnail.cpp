/*
 * Draws a picture into a 24-bit thumbnail buffer, bottom row first, by taking the nearest source
 * pixel for each thumbnail pixel. The box is first fitted to the picture's aspect and the buffer
 * checked against it, then index tables choose the source rows and columns. Each chosen row passes
 * through a converter that yields blue, green, red bytes whatever the stored type, so the copy
 * loop deals with one layout.
 */
#include "chart_sampling.h"

#include <lacewyn/render/thumbnails/thumbnails.h>

#include <lacewyn/document/model/errors.h>

#include <kvwa/wa_conv.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace lacewyn {

namespace {

// Turns one stored picture row into 24-bit colour (blue, green, red); 24-bit rows are read in place.
class RowToColour {
public:
    explicit RowToColour(const KvWA2000::ReadWA &picture) : type_(picture.GetType()), width_(picture.GetW()) {
        if (WATypeBitsPerPixel(type_) == 0)
            throw InvalidArgument("unknown picture type");
        if (type_ != WA_RGB)
            row_.resize(static_cast<std::size_t>(width_) * 3);
        if (type_ == WA_4BIT || type_ == WA_8BIT) {
            // All 256 entries exist and start as zero, so an 8-bit index beyond a shorter palette
            // still finds an entry.
            palette_.assign(256, PALETTEENTRY{});
            picture.GetPaletteEntries(0, static_cast<unsigned short>(std::min(256, picture.GetPaletteSize())),
                                      palette_.data());
        }
    }

    // The result points into the stored row or into row_, which the next call overwrites, so it
    // must be used up before another row is converted.
    const uint8_t *operator()(const uint8_t *stored) {
        uint8_t *out = row_.data();
        switch (type_) {
        case WA_RGB:
            return stored;
        case WA_1BIT:
            WA_Conv_1_To_RGB(stored, 0, width_, out);
            break;
        case WA_4BIT:
            WA_Conv_4_To_RGB(stored, 0, width_, out, palette_.data());
            break;
        case WA_8BIT:
            WA_Conv_8_To_RGB(stored, 0, width_, out, palette_.data());
            break;
        case WA_GRAY:
            WA_Conv_Gray_To_RGB(stored, 0, width_, out);
            break;
        case WA_16GRAY:
            WA_Conv_16Gray_To_RGB(stored, 0, width_, out);
            break;
        default:
            WA_Conv_48RGB_To_RGB(stored, 0, width_, out);
            break;
        }
        return out;
    }

private:
    int type_;
    int width_;
    std::vector<uint8_t> row_;
    std::vector<PALETTEENTRY> palette_;
};

} // namespace

void RenderPictureThumbnail(const KvWA2000::ReadWA &picture, RECT &box, std::span<uint8_t> buffer) {
    RECT fitted = box;
    FitThumbnailBox(fitted, picture.GetW(), picture.GetH());
    const int width = fitted.right - fitted.left, height = fitted.bottom - fitted.top;
    CheckThumbnailRoom(buffer, width, height);
    RowToColour toColour(picture);
    // The caller's box changes only once size, room and type have been accepted; a refusal above
    // leaves it as given.
    box = fitted;
    // A very flat or narrow picture can be fitted to zero pixels on one axis; the box then tells
    // so and nothing is written.
    if (width <= 0 || height <= 0)
        return;
    const std::vector<int> columns = NearestIndices(width, picture.GetW());
    const std::vector<int> rows = NearestIndices(height, picture.GetH());
    const auto access = picture.GetReadAccess();
    const std::size_t stride = ThumbnailStride(width);
    for (int i = 0; i < height; ++i) {
        const uint8_t *source = toColour(access->GetReadRow(rows[static_cast<std::size_t>(i)]));
        uint8_t *out = buffer.data() + stride * static_cast<std::size_t>(i);
        for (int column : columns) {
            std::memcpy(out, source + 3 * static_cast<std::size_t>(column), 3);
            out += 3;
        }
    }
}

} // namespace lacewyn
