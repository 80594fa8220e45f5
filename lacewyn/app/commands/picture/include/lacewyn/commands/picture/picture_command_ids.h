#pragma once
// Command ids of picture editing: the mode switches, the picture operations, the step bar's
// pop-ups, Save Picture As and Remove Picture.
namespace lacewyn::picture_commands {

inline constexpr int ID_START_EDITING = 32855;
inline constexpr int ID_EDIT_INITIAL_IMAGE = 33098;
inline constexpr int ID_FINISH_EDITING = 32856;
inline constexpr int ID_RESET_PICTURE = 32818;
inline constexpr int ID_ROTATE_POPUP = 32800;
inline constexpr int ID_FILTER_POPUP = 32816;
inline constexpr int ID_SIZE_POPUP = 32817;
inline constexpr int ID_SAVE_PICTURE_AS = 32844;
inline constexpr int ID_REMOVE_PICTURE = 33053;

inline constexpr int ID_ROTATE_LEFT_90 = 32801;
inline constexpr int ID_ROTATE_RIGHT_90 = 32802;
inline constexpr int ID_ROTATE_BY_DEGREE = 32803;
inline constexpr int ID_FLIP_HORIZONTAL = 32804;
inline constexpr int ID_FLIP_VERTICAL = 32805;
inline constexpr int ID_FLIP_BOTH = 32806;
inline constexpr int ID_LIGHTER = 32807;
inline constexpr int ID_DARKER = 32808;
inline constexpr int ID_MORE_CONTRAST = 32809;
inline constexpr int ID_LESS_CONTRAST = 32810;
inline constexpr int ID_SHARPEN = 32811;
inline constexpr int ID_SMOOTH = 32812;
inline constexpr int ID_CROP = 32813;
inline constexpr int ID_RESIZE = 32814;
inline constexpr int ID_SMART_TUNE = 32815;
inline constexpr int ID_POSTERIZE = 32884;
inline constexpr int ID_REDUCE_COLORS = 32885;

// The workflow step the mode switches go to.
inline constexpr int kPictureStep = 1;

} // namespace lacewyn::picture_commands
