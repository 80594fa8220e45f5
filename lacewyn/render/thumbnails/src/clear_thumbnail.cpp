#include <lacewyn/render/thumbnails/thumbnails.h>

#include <cstring>

namespace lacewyn {

void ClearThumbnail(const RECT &box, std::span<uint8_t> buffer) {
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (width <= 0 || height <= 0)
        return;
    CheckThumbnailRoom(buffer, width, height);
    // Padding bytes get the grey too, as the whole box's rows are filled.
    std::memset(buffer.data(), kThumbnailGrey, ThumbnailStride(width) * static_cast<std::size_t>(height));
}

} // namespace lacewyn
