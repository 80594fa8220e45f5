/*
 * Draws chart symbols as glyphs or as numbers, and builds two widgets on that: a button showing
 * one symbol and a grid for picking one. Both read the digits option on each paint and share
 * SymbolFont and DrawSymbol. The grid turns an index into a cell with CellRect and a mouse
 * position into an index with HitTest.
 */
#include <lacewyn/colourui/one_symbol.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/colour_controls.h>
#include <platform/gdi/gdi.h>
#include <platform/win32/cp1252.h>

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace lacewyn {
namespace {

const QColor kDisabledGrey(128, 128, 128);
const QColor kUsedGrey(192, 192, 192);

} // namespace

bool SymbolsAsDigits() {
    return App().Options().symbolsAsDigits == 1;
}

// Numbers count from 1, so index 0 reads 1, and they have no upper limit. Glyphs come from the
// table as code page 1252 values, and an index outside it gives empty text.
QString SymbolText(int index, bool digits) {
    if (digits)
        return QString::number(index + 1);
    const ChartSymbolTable &table = App().SymbolTable();
    if (index < 0 || index >= static_cast<int>(table.size()))
        return {};
    return QString(QChar(cp1252::ToUnicode(table[static_cast<size_t>(index)])));
}

QFont SymbolFont(int tenths, bool digits, const QPaintDevice &device) {
    return platform::pointFont(QString::fromLatin1(digits ? kDigitFontFamily : kSymbolFontFamily),
                               std::max(1, tenths), device);
}

void DrawSymbol(QPainter &painter, const QRect &rect, int index, bool digits) {
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     SymbolText(index, digits));
}

COneSymbol::COneSymbol(QWidget *parent) : CurrentFlossButton(parent) {}

void COneSymbol::SetSymbol(int index) {
    symbol_ = index;
    update();
}

void COneSymbol::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // A negative index means no symbol and looks the same as a disabled button: grey with only the
    // edge.
    const bool shown = symbol_ >= 0 && isEnabled();
    painter.fillRect(rect(), shown ? QColor(Qt::white) : kDisabledGrey);
    DrawSunkenOuterEdge(painter, rect());
    if (!shown)
        return;
    const bool digits = SymbolsAsDigits();
    // Converts the pixel height to tenths of a point, 720 to the inch: 32 pixels at 96 dpi give
    // 240, or 24 points. Numbers get half, as they can be several characters wide.
    int tenths = height() * 720 / std::max(1, logicalDpiX());
    if (digits)
        tenths /= 2;
    painter.setFont(SymbolFont(tenths, digits, *this));
    painter.setPen(Qt::black);
    DrawSymbol(painter, rect(), symbol_, digits);
}

CSymbols::CSymbols(QWidget *parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void CSymbols::SetUsedFlags(std::span<const int> flags) {
    used_ = flags;
    update();
}

void CSymbols::SetSelected(int index) {
    selected_ = index;
    update();
}

void CSymbols::SetCurrent(int index) {
    current_ = index;
    update();
}

// Flags may be fewer than the cells; an index beyond them counts as unused.
bool CSymbols::IsUsed(int index) const {
    return index >= 0 && index < static_cast<int>(used_.size()) && used_[static_cast<size_t>(index)] != 0;
}

// Both edges are rounded from the full size, so neighbours meet without gaps and the last column
// ends at the width. With 10 columns in 105 pixels, column 0 spans 0 to 10 and column 1 spans 10
// to 21.
QRect CSymbols::CellRect(int index, int width, int height) {
    const int row = index / kColumns;
    const int column = index % kColumns;
    const QPoint topLeft(column * width / kColumns, row * height / kRows);
    const QPoint end((column + 1) * width / kColumns, (row + 1) * height / kRows);
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

int CSymbols::HitTest(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return -1;
    return (y * kRows / height) * kColumns + x * kColumns / width;
}

void CSymbols::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const bool digits = SymbolsAsDigits();
    // Glyphs take three quarters of the row height and numbers three eighths: a 20-pixel row at 96
    // dpi is 150 tenths, giving 112 or 56.
    const int tenths = (height() / kRows) * 720 / std::max(1, logicalDpiX()) * 3 / (digits ? 8 : 4);
    painter.setFont(SymbolFont(tenths, digits, *this));
    for (int index = 0; index < kCount; ++index) {
        const QRect cell = CellRect(index, width(), height());
        // Selection hides the used grey, while the current symbol is marked by its outline alone.
        const QColor fill = index == selected_ ? QColor(255, 0, 0)
                            : IsUsed(index)    ? kUsedGrey
                                               : QColor(Qt::white);
        painter.setBrush(fill);
        painter.setPen(index == current_ ? QColor(255, 0, 0) : QColor(Qt::black));
        // GDI rectangles end one past the last pixel, whereas QRect's right and bottom are that
        // last pixel.
        platform::GdiRectangle(painter, {cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1});
        painter.setPen(Qt::black);
        DrawSymbol(painter, cell, index, digits);
    }
}

void CSymbols::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int index = HitTest(at.x(), at.y(), width(), height());
    // Clicking the selected cell again skips the repaint but still sends the signal.
    if (index != selected_)
        SetSelected(index);
    emit symbolClicked();
}

// Press and release both bypass QPushButton, so a mouse click is reported by symbolClicked alone
// and not by clicked.
void CSymbols::mouseReleaseEvent(QMouseEvent *) {}

} // namespace lacewyn
