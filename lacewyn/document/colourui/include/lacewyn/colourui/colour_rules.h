#pragma once
// The pure rules of the colour controls: text shortening, floss ordering, grid geometry, hits and
// key moves, and the choice of a free symbol.
#include <lacewyn/document/model/floss_color.h>

#include <QString>

#include <functional>
#include <optional>

namespace lacewyn {

// The text itself when it fits; else its leading characters followed by "..." for the longest
// form that fits; else its first character alone.
QString ShortenText(const QString &text, int width, const std::function<int(const QString &)> &measure);

// The columns of the floss list, in order.
enum FlossColumn { kColumnColour = 0, kColumnName = 1, kColumnNumber = 2, kColumnBrand = 3 };

// Three-way order of two flosses by a list column, ascending (negative when first comes first);
// names and brands compare case-sensitively in the locale's order. Other columns compare equal.
int CompareFlosses(int column, const CFlossColor &first, const CFlossColor &second);

inline constexpr int kGridCell = 24;

// The cell layout of a colour grid's client area.
struct GridGeometry {
    int width = 0;
    int height = 0;
    int columns = 1; // at least 1, even in a client narrower than one cell
    int rows = 0;    // whole visible rows
    int leftMargin = 0;
    int topMargin = 0;

    static GridGeometry For(int width, int height);
    // The top-left corner of visible cell i.
    int CellX(int visible) const { return leftMargin + (visible % columns) * kGridCell; }
    int CellY(int visible) const { return topMargin + (visible / columns) * kGridCell; }
    // The colour index under a client point, or -1: margins and points past the count hit nothing.
    int HitTest(int x, int y, int firstVisible, int count) const;
};

// Rows beyond the visible ones needed to show count colours (0 when all fit).
int ExtraGridRows(const GridGeometry &geometry, int count);

enum class GridKey { Left, Right, Up, Down, Other };

// The selection a key gives from selected (-1 for none) in a grid of the given columns, or
// nothing when the move leaves the colours (the caller beeps).
std::optional<int> MoveSelection(int selected, GridKey key, int columns, int count);

// The symbol for a floss appended to a list: preferred when no floss has it, else the lowest
// unused index.
int FreeSymbol(const FlossArray &flosses, int preferred);

// String 115 formatted with the floss's name, number and brand name.
QString FlossDescription(const QString &format, const CFlossColor &floss);

} // namespace lacewyn
