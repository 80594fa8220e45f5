#pragma once
// Texts of the palettes and the stitch dialogs: the program's string table first, else the text
// the palettes were built with, so they read right before any string module is loaded.
#include <QString>

#include <lacewyn/document/model/floss_color.h>

namespace lacewyn {

inline constexpr int IDS_CENTIMETERS = 137;
inline constexpr int IDS_INCHES = 140;
inline constexpr int IDS_CLIPBOARD = 163;

__attribute__((visibility("default"))) QString PaletteText(int id);

// The order in which a text's "%s", "%d" and "%s" take a floss's fields.
enum class FlossFields { NameNumberBrand, NumberNameBrand };
// pattern's printf fields filled with the floss's name, number and brand name.
__attribute__((visibility("default"))) QString FormatFloss(const QString &pattern, const CFlossColor &floss,
                                                           FlossFields order);

} // namespace lacewyn
