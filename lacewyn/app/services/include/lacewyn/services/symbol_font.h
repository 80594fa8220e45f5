#pragma once
// The chart symbol font "VXStitch", installed beside the program.
#include <QString>

namespace lacewyn {

inline constexpr char kSymbolFontFile[] = "VXStitch.ttf";

// Makes "VXStitch" from folder (ending in "/") available to the process and lets "Arial", the
// chart digits' family, resolve to Liberation Sans. False when the font cannot be loaded.
// Needs a GUI application.
bool LoadChartSymbolFont(const QString &folder);

} // namespace lacewyn
