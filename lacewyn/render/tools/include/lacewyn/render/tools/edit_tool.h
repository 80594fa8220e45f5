#pragma once
// The document's editing tools (its m_nTool), the command that chooses each and the cursor shown
// over the chart while it is current.
#include <QCursor>
#include <Qt>

namespace lacewyn {

enum EditTool : int {
    TOOL_MOVE = 0,
    TOOL_PEN = 1,
    TOOL_LINE = 2,
    TOOL_RECTANGLE = 3,
    TOOL_FILLED_RECTANGLE = 4,
    TOOL_ELLIPSE = 5,
    TOOL_FILLED_ELLIPSE = 6,
    TOOL_PICK_COLOR = 7,
    TOOL_STITCH_INFO = 8,
    TOOL_BACKSTITCH = 9,
    TOOL_SHORT_BACKSTITCH = 10,
    TOOL_DOUBLE_BACKSTITCH = 11,
    TOOL_SHORT_DOUBLE_BACKSTITCH = 12,
    TOOL_CHANGE_THREAD = 13,
    TOOL_ERASER = 14,
    TOOL_BACKSTITCH_ERASER = 15,
    TOOL_KNOT_ERASER = 16,
    TOOL_CLEAR_THREAD = 17,
    TOOL_FRENCH_KNOT = 18,
    TOOL_TEXT = 19,
    TOOL_MOTIF_STAMP = 20,
    TOOL_NEUTRAL = 21,
};

inline constexpr int kToolCount = 22;
// Shown over a text layer for every tool but pick colour and stitch info.
inline constexpr int kTextLayerCursor = 101;
inline constexpr int kMotifStampCursor = 1257;

inline bool IsNeutralTool(int tool) {
    return tool == TOOL_MOVE || tool == TOOL_NEUTRAL;
}
// Tools that drag a rubber band from press to release.
inline bool IsShapeDragTool(int tool) {
    return (tool >= TOOL_LINE && tool <= TOOL_FILLED_ELLIPSE) || tool == TOOL_BACKSTITCH ||
           tool == TOOL_DOUBLE_BACKSTITCH;
}

// The cursor resource of a tool; 0 for the neutral tools and codes outside the table.
int ToolCursorId(int tool);
// The system cursor standing in for a cursor resource.
Qt::CursorShape ToolCursorShape(int cursorId);
// The cursor of a cursor resource: the program's own artwork for the refused (101) and motif
// stamp (1257) cursors, else the system cursor of ToolCursorShape. Needs a GUI application.
QCursor ToolCursor(int cursorId);

} // namespace lacewyn
