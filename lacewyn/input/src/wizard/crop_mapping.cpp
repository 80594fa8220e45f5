/*
 * Converts a mouse drag over a scaled picture into a crop rectangle in picture pixels, or into
 * nothing when no whole pixel is covered.
 */
#include <lacewyn/input/crop_mapping.h>

#include <algorithm>

namespace lacewyn {

std::optional<PictureCrop> MapCropDrag(QPoint start, QPoint end, const QRect &imageRect, QSize picture) {
    const int w = imageRect.width();
    const int h = imageRect.height();
    if (w <= 0 || h <= 0 || picture.isEmpty())
        return std::nullopt;
    // Edges as the drag gives them (right and bottom exclusive), normalised, clipped to the
    // picture and measured from its corner.
    const int left = std::max(std::min(start.x(), end.x()), imageRect.left()) - imageRect.left();
    const int top = std::max(std::min(start.y(), end.y()), imageRect.top()) - imageRect.top();
    const int right = std::min(std::max(start.x(), end.x()), imageRect.left() + w) - imageRect.left();
    const int bottom = std::min(std::max(start.y(), end.y()), imageRect.top() + h) - imageRect.top();
    if (right <= left || bottom <= top)
        return std::nullopt;
    const long long W = picture.width();
    const long long H = picture.height();
    PictureCrop crop;
    // With a 400 by 300 picture shown at 200 by 150, edges 50, 30, 150 and 90 give width 200,
    // height 120, x 100 and y 120. The y value counts from the bottom edge. Rounding down keeps x
    // plus width within the picture.
    crop.width = static_cast<int>(std::min<long long>((right - left) * W / w, W));
    crop.height = static_cast<int>(std::min<long long>((bottom - top) * H / h, H));
    crop.x = static_cast<int>(W * left / w);
    crop.y = static_cast<int>(H * (h - bottom) / h);
    if (crop.width <= 0 || crop.height <= 0)
        return std::nullopt;
    return crop;
}

} // namespace lacewyn
