#pragma once
// Command ids of the "Objects/Layers" menu and the layer context menu.
namespace lacewyn::layer_commands {

inline constexpr int ID_LAYER_NEW = 33127;
inline constexpr int ID_LAYER_DUPLICATE = 33131;
inline constexpr int ID_LAYER_SHOW_HIDE = 33122;
inline constexpr int ID_LAYER_DELETE = 33121;
inline constexpr int ID_LAYER_UP = 33123;
inline constexpr int ID_LAYER_DOWN = 33124;
inline constexpr int ID_LAYER_CONVERT_TEXT = 33125;
inline constexpr int ID_LAYER_RESIZE = 33136;
inline constexpr int ID_LAYER_ROTATE = 33137;

// Where a duplicate lands: 5 columns right and 5 rows down (rows count up from the bottom).
inline constexpr int kDuplicateOffsetX = 5;
inline constexpr int kDuplicateOffsetY = -5;

} // namespace lacewyn::layer_commands
