#pragma once
// Command ids of the settings, stitch and insert commands.
namespace lacewyn::settings_commands {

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
