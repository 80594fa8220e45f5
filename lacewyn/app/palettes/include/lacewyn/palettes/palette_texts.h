#pragma once
// Texts of the palettes and the stitch dialogs: the program's string table first, else the text
// the palettes were built with, so they read right before any string module is loaded.
#include <QString>

namespace lacewyn {

inline constexpr int IDS_CENTIMETERS = 137;
inline constexpr int IDS_INCHES = 140;
inline constexpr int IDS_CLIPBOARD = 163;

__attribute__((visibility("default"))) QString PaletteText(int id);

} // namespace lacewyn
