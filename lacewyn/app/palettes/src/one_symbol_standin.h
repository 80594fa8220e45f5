#pragma once
// Temporary: stands in for the symbol control until it lands in the colour library.
#include <QPushButton>

namespace lacewyn {
class COneSymbol : public QPushButton {
public:
    explicit COneSymbol(QWidget *parent = nullptr) : QPushButton(parent) {}
    void SetSymbol(int symbol) {
        symbol_ = symbol;
        setText(symbol < 0 ? QString() : QString::number(symbol + 1));
    }
    int Symbol() const { return symbol_; }

private:
    int symbol_ = -1;
};
} // namespace lacewyn
