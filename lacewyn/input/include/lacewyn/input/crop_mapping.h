#pragma once
// The Adjust Image page's crop: a drag over the After view turned into a rectangle of picture
// pixels, rows counted from the picture's bottom.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace lacewyn {

struct PictureCrop {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureCrop &) const = default;
};

// imageRect: where the picture is drawn, in the drag's coordinates; picture: its size in pixels.
// None when the drag misses the picture or maps to no width or height.
std::optional<PictureCrop> MapCropDrag(QPoint start, QPoint end, const QRect &imageRect, QSize picture);

} // namespace lacewyn
