#pragma once
// What a transform frame needs of the view that owns it: the window-to-work-area transform of its
// draw context, the cursor position, showing a cursor and repainting a region. Frames stay
// widget-free; the owner's paintEvent draws them.
#include <kvxform/kvxform.h>
#include <platform/win32/records.h>

#include <QRect>

namespace lacewyn {

// The cursors a frame asks for; the owner chooses their pictures and may show none.
enum class FrameCursor {
    Arrow,
    Move,
    Grab,
    Handle, // distort: any handle
    Corner, // perspective: a corner
    Edge0,  // perspective edges by slope, and the rotate frame's four directions
    Edge1,
    Edge2,
    Edge3,
    Rotate,
    ResizeNwSe, // scaling: corners 1 and 3
    ResizeNeSw, // scaling: corners 2 and 4
    ResizeNS,   // scaling: top and bottom midpoints
    ResizeWE,   // scaling: left and right midpoints
};

class FrameOwner {
public:
    virtual ~FrameOwner() = default;
    // The view's draw-context transform from window to work-area coordinates.
    virtual KVXFORM ClientTransform() const = 0;
    // The cursor in window coordinates.
    virtual POINT CursorPosition() const = 0;
    virtual void ShowCursor(FrameCursor cursor) = 0;
    // Repaint this window region (the old and the new overlay).
    virtual void UpdateRegion(const QRect &region) = 0;
};

// Rounding modes of the draw context's conversions.
inline constexpr int kFramePointMode = 16;
inline constexpr int kFrameRectMode = 64;

// Virtual-key codes the frames act on.
inline constexpr int kFrameKeyShift = 0x10;
inline constexpr int kFrameKeyLeft = 0x25;
inline constexpr int kFrameKeyUp = 0x26;
inline constexpr int kFrameKeyRight = 0x27;
inline constexpr int kFrameKeyDown = 0x28;

} // namespace lacewyn
