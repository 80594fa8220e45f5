#pragma once
// Command ids of the "Objects/Layers" menu and the layer context menu.
namespace lacewyn::layer_commands {

// Where a duplicate lands: 5 columns right and 5 rows down (rows count up from the bottom).
inline constexpr int kDuplicateOffsetX = 5;
inline constexpr int kDuplicateOffsetY = -5;

} // namespace lacewyn::layer_commands
