#pragma once
// The small pictures of the editing tools and of the standard look's tool bars, our own artwork:
// 16 x 16, drawn on a clear background so they sit on any button face.
#include <QImage>

#include <span>

class QPainter;

namespace skinart {

inline constexpr int kPictureSize = 16;

using DrawPicture = void (*)(QPainter &p);

struct ToolPicture {
    int id;
    DrawPicture draw;
};

// The Tools palette's pictures, by bitmap id.
std::span<const ToolPicture> ToolPalettePictures();

// The strips of the standard look's tool bars: one 16 x 16 picture per button, left to right in
// the bar's button order (separators take no picture), keyed by the tool-bar resource id.
struct ToolBarStrip {
    int id;
    std::span<const DrawPicture> pictures;
};
std::span<const ToolBarStrip> ToolBarStrips();

QImage RenderPicture(DrawPicture draw);
QImage RenderStrip(std::span<const DrawPicture> pictures);

} // namespace skinart
