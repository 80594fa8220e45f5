#pragma once
// Small colour controls of the kit: a colour swatch button, the canvas-colour combo and the
// letterbox rule of picture previews.
#include <lacewyn/dialogkit/floss_buttons.h>
#include <platform/win32/records.h>

#include <QComboBox>
#include <QPushButton>

#include <functional>

namespace lacewyn {

// A one-pixel frame round rect: the top and left lines in one colour, the bottom and right in
// the other.
void DrawEdgeFrame(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight);
// Draws the sunken outer edge of a control around rect.
void DrawSunkenOuterEdge(QPainter &painter, const QRect &rect);

// The swatch: the colour (grey when disabled) inside a sunken edge. A press notifies at once;
// the button never takes a pushed state. As the task bar's swatch it shows the current floss.
class CColorButton : public CurrentFlossButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget *parent = nullptr);
    void SetFloss(const CurrentFloss &floss) override;

    COLORREF color = 0; // written by the owner, who then repaints

signals:
    void pressedColor();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// What an owner-drawn combo draws for each entry.
class OwnerDrawnItems {
public:
    virtual ~OwnerDrawnItems() = default;
    virtual void DrawItem(QPainter &painter, const QRect &item, int index, bool selected) const = 0;
    // The entry's size, given the size its text alone needs.
    virtual QSize ItemSize(QSize textSize, int index) const = 0;
};

// Draws the combo's list through items (not owned; it must outlive the combo).
void SetOwnerDrawnDelegate(QComboBox &combo, const OwnerDrawnItems &items);

// Paints an owner-drawn combo's frame and button, then lets draw fill its selection field.
void PaintOwnerDrawnCombo(QComboBox &combo, const std::function<void(QPainter &, const QRect &)> &draw);

// Eleven fixed canvas colours and a custom one (entry 11), each drawn as a 32 x 32 swatch
// before its text.
class CCanvColoCmb : public QComboBox, public OwnerDrawnItems {
    Q_OBJECT
public:
    static constexpr int kCustomEntry = 11;

    explicit CCanvColoCmb(QWidget *parent = nullptr);

    // The colour of an entry, or -1 for an index outside 0-11.
    long GetColorValue(int index) const;
    // The entry a colour selects: its fixed entry, else entry 1; the custom entry when it equals
    // the custom colour.
    int EntryFor(uint8_t red, uint8_t green, uint8_t blue) const;
    // Selects the entry of the colour without notifying.
    void SelectColor(uint8_t red, uint8_t green, uint8_t blue);

    // Draws entry index into item as the list and the selection field show it: the swatch at
    // the top-left corner, the text after it, a dotted frame round the swatch when selected.
    void DrawItem(QPainter &painter, const QRect &item, int index, bool selected) const override;
    QSize ItemSize(QSize textSize, int index) const override;
    QSize sizeHint() const override;

    COLORREF customColor = RGB(255, 255, 255);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The picture rectangle of a W x H picture centred in a dw x dh item, keeping its proportions.
RECT LetterboxRect(int pictureWidth, int pictureHeight, int itemWidth, int itemHeight);

} // namespace lacewyn
