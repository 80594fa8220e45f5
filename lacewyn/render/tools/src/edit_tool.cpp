/*
 * Maps a tool number to a cursor resource number, and that number to a system cursor shape. The
 * two lookups are independent, so a resource without its own case in the second one shows as a
 * cross.
 */
#include <lacewyn/render/tools/edit_tool.h>

#include <array>

namespace lacewyn {

int ToolCursorId(int tool) {
    // Indexed by tool number, so entries must keep that order; tools 9 and 11 share 268.
    static constexpr std::array<int, kToolCount> kCursors = {0,    259, 250,  247, 267,  255, 266, 146,
                                                             265,  268, 269,  268, 269,  264, 209, 261,
                                                             1256, 263, 1255, 239, 1257, 0};
    return tool >= 0 && tool < kToolCount ? kCursors[static_cast<size_t>(tool)] : 0;
}

Qt::CursorShape ToolCursorShape(int cursorId) {
    switch (cursorId) {
    case kTextLayerCursor:
        return Qt::ForbiddenCursor;
    case 146: // pick colour
    case 265: // stitch info
        return Qt::PointingHandCursor;
    case 239: // text
        return Qt::IBeamCursor;
    case 1257: // motif stamp
        return Qt::DragCopyCursor;
    default:
        return Qt::CrossCursor;
    }
}

} // namespace lacewyn
