#pragma once
// The pure rules of the colour dialogs: printf-style string formatting, the proposals for a new
// custom thread, mixing, the description of a mixed thread, the wanted number of colours, the
// next free symbol and number, and the names a brand may take.
#include <lacewyn/document/model/floss_color.h>

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lacewyn {

// Replaces each "%s"/"%d" conversion of format, in order, by the next value; "%%" is a percent
// sign; conversions beyond the values vanish.
QString FormatPrintf(const QString &format, const QStringList &values);

inline constexpr int kMaxCustomNumber = 9999;
// One above the largest non-negative number of the custom threads (at most 9999); 0 without any.
int ProposedCustomNumber(const FlossArray &threads);
// nameFormat ("Custom %d") with the first j from 1 that no thread has as its exact name; 9998
// when every earlier name is taken.
QString ProposedCustomName(const QString &nameFormat, const FlossArray &threads);
// The channel means of the components (truncated); black without components.
QColor MixColours(const FlossArray &components);
// "Brand: n1, n2, Other: n3" built with partFormat ("%s: %s") over the brands in order of first
// appearance; empty without components.
QString DescribeComponents(const QString &partFormat, const FlossArray &components);

// The value of the wanted-colours box limited to 2..255, then to at most limit when given.
int LimitWantedColours(int typed, std::optional<int> limit);

// The lowest symbol 0..255 no floss has; the floss count when all are taken.
int LowestFreeSymbol(const FlossArray &flosses);
// The number a new floss of a brand proposes: one above the larger of 1 and its largest number.
int NextFlossNumber(const FlossArray &flosses);

// Brand names may not be empty, only dots, or hold "/", "\" or control characters.
bool IsValidBrandName(const QString &name);
// Floss names may not hold a comma, CR or LF (the brand file's separators).
bool IsValidFlossName(const QString &name);

inline constexpr int kMaxBrandNameSuffix = 999;
// The first free path of a new brand file: folder + name + ".dat", else folder + name + "_n.dat"
// for n = 1..999; taken(path) tells whether a file of that name exists. Empty when all are taken.
QString FreeBrandPath(const QString &folder, const QString &name,
                      const std::function<bool(const QString &)> &taken);

} // namespace lacewyn
