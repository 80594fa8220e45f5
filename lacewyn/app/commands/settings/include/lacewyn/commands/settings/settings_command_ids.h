#pragma once
// Command ids of the settings, stitch and insert commands.
namespace lacewyn::settings_commands {

inline constexpr int ID_SORT_SYMBOLS = 33060;
inline constexpr int ID_BORDER = 33135;
inline constexpr int ID_FLOSS_COLORS = 32820;
inline constexpr int ID_POPUP_CLEAR = 32831;
inline constexpr int ID_POPUP_DRAW = 32830;
inline constexpr int ID_POPUP_FILL = 32832;
inline constexpr int ID_POPUP_DISPLAY = 32825;
inline constexpr int ID_POPUP_VIEW = 32851;
inline constexpr int ID_CONVERTING_OPTIONS = 33126;
inline constexpr int ID_STITCH_INFO = 32850;
inline constexpr int ID_TEXT = 32828;
inline constexpr int ID_INSERT_PICTURE = 32829;
inline constexpr int ID_INSERT_PROJECT = 33059;
inline constexpr int ID_TYPE_OF_STITCH = 32837;
inline constexpr int ID_SELECT_TYPE = 32839;
inline constexpr int ID_STITCH_BAR_FIRST = 33141; // kind 0
inline constexpr int ID_STITCH_BAR_LAST = 33165;  // kind 24
inline constexpr int ID_SELECT_COLOR = 32838;
inline constexpr int ID_CHANGE_SYMBOL = 33055;
inline constexpr int ID_SIZE = 32823;
inline constexpr int ID_CANVAS = 32821;

// The pop-up menus the task bar's buttons show.
inline constexpr int IDR_CLEAR_MENU = 256;
inline constexpr int IDR_DRAW_MENU = 151;
inline constexpr int IDR_FILL_MENU = 254;
inline constexpr int IDR_DISPLAY_MENU = 125;
inline constexpr int IDR_VIEW_MENU = 203;

inline constexpr int IDS_SELECT_REGION_FIRST = 110;
inline constexpr int IDS_SELECT_BORDER = 153;

inline constexpr int kStitchInfoTool = 8;
inline constexpr int kTextTool = 19;

} // namespace lacewyn::settings_commands
