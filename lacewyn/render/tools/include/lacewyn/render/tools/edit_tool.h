#pragma once
// The document's editing tools (its m_nTool), the command that chooses each and the cursor shown
// over the chart while it is current.
#include <lacewyn/document/doc/edit_tools.h>

#include <QCursor>
#include <Qt>

namespace lacewyn {

// Shown over a text layer for every tool but pick colour and stitch info.
inline constexpr int kTextLayerCursor = 101;
inline constexpr int kMotifStampCursor = 1257;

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
