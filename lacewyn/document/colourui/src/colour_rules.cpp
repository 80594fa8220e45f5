/*
 * Holds the calculations behind the floss list and the symbol grid, kept free of widgets so that
 * they depend only on their arguments. For the grid, GridGeometry::For turns a pixel size into
 * columns, rows and margins, and HitTest and ExtraGridRows then work from that result. For the
 * list, CompareFlosses gives the order within one column.
 */
#include <lacewyn/colourui/colour_rules.h>

#include <lacewyn/colourui/colour_dialog_rules.h>

#include <QCollator>

#include <algorithm>
#include <vector>

namespace lacewyn {

// Drops characters from the end until the text with its dots fits, so a ten-character text is
// first tried as seven characters plus three dots. Texts of up to three characters skip the loop,
// and the single character returned at the end is not measured.
QString ShortenText(const QString &text, int width, const std::function<int(const QString &)> &measure) {
    if (text.isEmpty() || measure(text) <= width)
        return text;
    for (qsizetype n = text.size() - 3; n > 0; --n) {
        QString shortened = text.left(n) + QStringLiteral("...");
        if (measure(shortened) <= width)
            return shortened;
    }
    return text.left(1);
}

namespace {

template <class T> int ThreeWay(const T &a, const T &b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareText(const QString &a, const QString &b) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const int result = collator.compare(a, b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int ComponentSum(const CFlossColor &floss) {
    return floss.red + floss.green + floss.blue;
}

} // namespace

int CompareFlosses(int column, const CFlossColor &first, const CFlossColor &second) {
    switch (column) {
    case kColumnColour:
        // Colours are ordered by the plain sum of their channels, so pure red and pure green
        // compare as equal.
        return ThreeWay(ComponentSum(first), ComponentSum(second));
    case kColumnName:
        return CompareText(first.name, second.name);
    case kColumnNumber:
        return ThreeWay(first.number, second.number);
    case kColumnBrand:
        return CompareText(first.brandName, second.brandName);
    default:
        return 0;
    }
}

GridGeometry GridGeometry::For(int width, int height) {
    GridGeometry geometry;
    geometry.width = std::max(0, width);
    geometry.height = std::max(0, height);
    // At least one column is kept even when the width is below one cell, because ExtraGridRows
    // divides by this number. Rows may be 0.
    geometry.columns = std::max(1, geometry.width / kGridCell);
    geometry.rows = geometry.height / kGridCell;
    geometry.leftMargin = geometry.width % kGridCell / 2;
    geometry.topMargin = geometry.height % kGridCell / 2;
    return geometry;
}

int GridGeometry::HitTest(int x, int y, int firstVisible, int count) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return -1;
    const int column = x - leftMargin;
    const int row = y - topMargin;
    // The sign is tested before dividing, since division rounds toward zero and a point just
    // inside the margin would otherwise land in cell 0.
    if (column < 0 || row < 0 || column / kGridCell >= columns || row / kGridCell >= rows)
        return -1;
    // Cells are numbered row by row: with 5 columns, row 2, column 3 and firstVisible 10, the
    // index is 5 * 2 + 3 + 10 = 23.
    const int index = columns * (row / kGridCell) + column / kGridCell + firstVisible;
    return index >= 0 && index < count ? index : -1;
}

int ExtraGridRows(const GridGeometry &geometry, int count) {
    // Rounds up to whole rows: 23 items in 5 columns need 27 / 5 = 5 rows, so a grid showing 3 has
    // 2 extra.
    const int needed = (std::max(0, count) + geometry.columns - 1) / geometry.columns;
    return std::max(0, needed - geometry.rows);
}

// Moves do not wrap or stop at the edge; a target outside 0 to count - 1 gives nullopt. With
// nothing selected only Right and Down can start a selection, at the first cell and at the end of
// the first row.
std::optional<int> MoveSelection(int selected, GridKey key, int columns, int count) {
    int next = -1;
    if (selected < 0) {
        if (key == GridKey::Right)
            next = 0;
        else if (key == GridKey::Down)
            next = columns - 1;
    } else {
        switch (key) {
        case GridKey::Left:
            next = selected - 1;
            break;
        case GridKey::Right:
            next = selected + 1;
            break;
        case GridKey::Up:
            next = selected - columns;
            break;
        case GridKey::Down:
            next = selected + columns;
            break;
        case GridKey::Other:
            next = selected;
            break;
        }
    }
    if (next < 0 || next >= count)
        return std::nullopt;
    return next;
}

int FreeSymbol(const FlossArray &flosses, int preferred) {
    const bool taken = std::ranges::any_of(
        flosses, [preferred](const CFlossColor &floss) { return floss.symbol == preferred; });
    return taken ? LowestFreeSymbol(flosses) : preferred;
}

QString FlossDescription(const QString &format, const CFlossColor &floss) {
    return FormatPrintf(format, {floss.name, QString::number(floss.number), floss.brandName});
}

} // namespace lacewyn
