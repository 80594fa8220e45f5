#pragma once
// The current-floss controls of the task bar (colour swatch, stitch kind, chart symbol) behind
// one narrow interface; the real controls derive from it, and simple stand-ins serve until
// they are installed.
#include <QColor>
#include <QPushButton>

#include <functional>

namespace lacewyn {

struct CurrentFloss {
    QColor colour;
    int stitchKind = 0;
    int symbolIndex = -1; // -1 shows no symbol
};

class CurrentFlossButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    virtual void SetFloss(const CurrentFloss &floss) = 0;
};

enum class FlossRole { Colour, Stitch, Symbol };

// Makes the control of a role; the program installs the real controls' factory.
using FlossButtonFactory = std::function<CurrentFlossButton *(FlossRole role, QWidget *parent)>;
void SetFlossButtonFactory(FlossButtonFactory factory);
CurrentFlossButton *MakeFlossButton(FlossRole role, QWidget *parent);

// The stand-in: a swatch, a cross in the floss colour, or the symbol index.
class StandInFlossButton : public CurrentFlossButton {
    Q_OBJECT
public:
    StandInFlossButton(FlossRole role, QWidget *parent);
    void SetFloss(const CurrentFloss &floss) override;
    const CurrentFloss &Floss() const { return floss_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FlossRole role_;
    CurrentFloss floss_;
};

} // namespace lacewyn
