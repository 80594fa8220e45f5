#pragma once
// Reading the application's options from the profile at start-up and writing them back at an
// orderly exit. Values a hand edit made unusable are corrected as they are read.
#include <lacewyn/appcontext.h>

namespace lacewyn {

// The options read before the main window exists: the graphic mode, the projects folder, the
// rulers and look, layers, units, autosave, colour correction, picture preparation and the
// floss selector. Both MENU and GRAPH off turns the menu back on.
void ReadEarlyOptions(const Profile &profile, AppOptions &options);
// The options read once the main window exists: selector position, TWAIN sources, printing,
// palettes (whose colours and stitches default to the look read before) and symbols.
void ReadLateOptions(const Profile &profile, AppOptions &options);
// Writes every option, then the chart symbol table as SYMBOLS/SYMTABLE0..255. Never deletes a key.
void WriteOptions(Profile &profile, const AppOptions &options, const ChartSymbolTable &symbols);

// The largest number of pages per side whose square still fits an int.
inline constexpr int kMaxPrintFit = 46340;

} // namespace lacewyn
