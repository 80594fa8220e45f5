#pragma once
// Command ids of the document's tool, pen, canvas, selection and undo commands.
namespace lacewyn::document_commands {

inline constexpr int ID_MOVE_LAYERS = 33138;
inline constexpr int ID_ESC_PRESSED = 33179;
inline constexpr int ID_PEN_WIDTH_1 = 32870; // to 32879 for 10 stitches
inline constexpr int ID_PEN_WIDTH_10 = 32879;
inline constexpr int ID_PEN_ROUND = 32880;
inline constexpr int ID_PEN_SQUARE = 32881;
inline constexpr int ID_PEN_SIZE_MENU = 33091;
inline constexpr int ID_PEN_SHAPE_MENU = 33092;
inline constexpr int ID_AS_DIGITS = 32894;
inline constexpr int ID_AS_SYMBOLS = 32895;
inline constexpr int ID_CANVAS_BACKGROUND = 33054;
inline constexpr int ID_PREPARE = 32857;
inline constexpr int ID_SELECT_ALL = 32781;
inline constexpr int ID_SELECT_NONE = 32782;
inline constexpr int ID_SELECT_INVERT = 32783;
inline constexpr int ID_CLEAR_SELECTION = 32891;
inline constexpr int ID_FILL_SELECTION = 32887;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_CONTINUE_WIZARD = 33109;
inline constexpr int ID_FLATTEN_IMAGE = 33130;

inline constexpr int IDS_SELECT_REGION_FIRST = 110;
inline constexpr int IDR_PEN_SIZE_MENU = 223;
inline constexpr int IDR_PEN_SHAPE_MENU = 224;

// The tool commands and the tool each chooses.
struct ToolCommand {
    int id;
    int tool;
};
inline constexpr ToolCommand kToolCommands[] = {
    {32840, 1},  {32841, 2},  {32842, 3},  {33112, 4},  {32843, 5},  {33113, 6},  {32849, 7},
    {32850, 8},  {32886, 9},  {33115, 10}, {33114, 11}, {33116, 12}, {32888, 13}, {32892, 14},
    {32893, 15}, {33119, 16}, {32897, 17}, {33118, 18}, {32828, 19},
};

} // namespace lacewyn::document_commands
