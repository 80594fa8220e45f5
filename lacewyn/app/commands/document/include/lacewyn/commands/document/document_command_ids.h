#pragma once
// Texts and menus of the document's tool, pen, canvas, selection and undo commands, and the
// tool each tool command chooses.
#include <lacewyn/command_ids.h>

namespace lacewyn::document_commands {

inline constexpr int IDS_SELECT_REGION_FIRST = 110;
inline constexpr int IDR_PEN_SIZE_MENU = 223;
inline constexpr int IDR_PEN_SHAPE_MENU = 224;

// The tool commands and the tool each chooses. "Stitch Info" (kStitchInfo, tool 8) and "Text"
// (kAddText, tool 19) follow the same rule but belong to the stitch-info and text commands.
struct ToolCommand {
    int id;
    int tool;
};
inline constexpr ToolCommand kToolCommands[] = {
    {kPen, 1},
    {kLine, 2},
    {kRectangle, 3},
    {kFilledRectangle, 4},
    {kEllipse, 5},
    {kFilledEllipse, 6},
    {kPickColor, 7},
    {kBackstitch, 9},
    {kShortBackstitch, 10},
    {kDoubleBackstitch, 11},
    {kShortDoubleBackstitch, 12},
    {kChangeThread, 13},
    {kEraser, 14},
    {kBackstitchEraser, 15},
    {kFrenchKnotEraser, 16},
    {kThread, 17},
    {kFrenchKnot, 18},
};

} // namespace lacewyn::document_commands
