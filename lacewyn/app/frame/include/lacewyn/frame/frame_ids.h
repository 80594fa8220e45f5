#pragma once
// Ids of the main frame's bars and of the commands the frame answers itself.
namespace lacewyn {

// Bars; each bar's objectName is its id.
inline constexpr int kTaskBarBar = 32785;
inline constexpr int kStepBarBar = 32786;
inline constexpr int kMainToolBar = 33067;
inline constexpr int kPictureToolBar = 33103;
inline constexpr int kDrawToolBar = 33068;
inline constexpr int kSelectorBar = 426;
inline constexpr int kStitchTypeToolBar = 33186;
inline constexpr int kColorsBar = 424;
inline constexpr int kStatusBarBar = 59393;

// Bar toggles of the framework.
inline constexpr int ID_VIEW_COLORS_BAR = 424;
inline constexpr int ID_VIEW_SELECTOR_BAR = 426;
inline constexpr int ID_VIEW_BAR_428 = 428;

// Workflow steps, in step order.
inline constexpr int ID_STEP_START = 32788;
inline constexpr int ID_STEP_PICTURE = 32792;
inline constexpr int ID_STEP_SETTINGS = 32833;
inline constexpr int ID_STEP_STITCH = 32819;
inline constexpr int ID_STEP_FINISH = 32789;
inline constexpr int kStepCommands[5] = {ID_STEP_START, ID_STEP_PICTURE, ID_STEP_SETTINGS, ID_STEP_STITCH,
                                         ID_STEP_FINISH};

// Selection: the graphical look's dialog and the standard look's bar.
inline constexpr int ID_SELECT = 32773;
inline constexpr int ID_SELECTOR_BAR = 33181;
inline constexpr int ID_SELECT_ALL = 32781;
inline constexpr int ID_TOOLS_PALETTE = 33110;

// Units of the rulers, in unit-code order.
inline constexpr int ID_UNITS_CENTIMETRES = 32846;
inline constexpr int ID_UNITS_INCHES = 32847;
inline constexpr int ID_UNITS_STITCHES = 32848;

// The menu items the frame adds by look, and the bars' titles.
inline constexpr int kSelectorBarText = 179;
inline constexpr int kSelectText = 180;
inline constexpr int kAutosaveNotice = 136;

} // namespace lacewyn
