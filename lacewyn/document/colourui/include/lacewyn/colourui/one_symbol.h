#pragma once
// The chart symbol controls: one symbol on a button, and the 15 x 10 grid of every symbol. A
// symbol index i draws character i of the chart symbol table in the symbol font, or the number
// i + 1 in the digit face while the chart shows digits.
#include <lacewyn/dialogkit/floss_buttons.h>

#include <QFont>
#include <QString>

#include <span>

namespace lacewyn {

// Whether the chart shows digits instead of symbols.
bool SymbolsAsDigits();
// The text drawn for a symbol index (empty outside the table in symbol mode).
QString SymbolText(int index, bool digits);
// The symbol face (or the digit face) at tenths of a point, at least 1, for the device.
QFont SymbolFont(int tenths, bool digits, const QPaintDevice &device);
// Draws the text of a symbol centred in rect on a transparent background, without clipping.
void DrawSymbol(QPainter &painter, const QRect &rect, int index, bool digits);

class __attribute__((visibility("default"))) COneSymbol : public CurrentFlossButton {
    Q_OBJECT
public:
    explicit COneSymbol(QWidget *parent = nullptr);

    void SetSymbol(int index);
    int Symbol() const { return symbol_; }
    // The current floss's symbol.
    void SetFloss(const CurrentFloss &floss) override { SetSymbol(floss.symbolIndex); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int symbol_ = -1; // -1 shows none
};

class __attribute__((visibility("default"))) CSymbols : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kColumns = 15;
    static constexpr int kRows = 10;
    static constexpr int kCount = kColumns * kRows;

    explicit CSymbols(QWidget *parent = nullptr);

    // Flags set for the symbols other flosses use (one per index; may be empty). Not owned.
    void SetUsedFlags(std::span<const int> flags);
    void SetSelected(int index);
    int Selected() const { return selected_; }
    void SetCurrent(int index);
    int Current() const { return current_; }

    // The cell rectangle of symbol index in a W x H client.
    static QRect CellRect(int index, int width, int height);
    // The symbol index under a client point of a W x H client.
    static int HitTest(int x, int y, int width, int height);

signals:
    // A click on the grid, after the selection has moved to the clicked symbol.
    void symbolClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool IsUsed(int index) const;

    std::span<const int> used_;
    int selected_ = -1;
    int current_ = -1;
};

} // namespace lacewyn
