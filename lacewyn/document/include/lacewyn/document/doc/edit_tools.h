/*
 * Numbers the editing tools from 0 without gaps and tells the neutral codes from the rest.
 */
#pragma once
// The document's editing tools: the codes its m_nTool holds.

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

// One past the highest code, 21; a tool appended to the enum must raise it by hand.
inline constexpr int kToolCount = 22;

// A code outside the enum, such as -1 or 22, answers false.
inline bool IsNeutralTool(int tool) {
    return tool == TOOL_MOVE || tool == TOOL_NEUTRAL;
}

} // namespace lacewyn
