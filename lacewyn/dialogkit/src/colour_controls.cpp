/*
 * Draws the colour button and the canvas colour combo, and supplies the shared means for combos
 * that paint their own entries. Such a combo implements OwnerDrawnItems; the delegate calls its
 * DrawItem for rows of the open list, while PaintOwnerDrawnCombo lets the closed field use the
 * same drawing. In the canvas combo, row numbers double as indexes into the colour table, with the
 * custom colour in the row after it. LetterboxRect is separate arithmetic for fitting a picture
 * into an item.
 */
#include <lacewyn/dialogkit/colour_controls.h>

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <array>

namespace lacewyn {
namespace {

// The order is the order of the combo's rows, so moving a colour here changes which entry it
// belongs to.
constexpr std::array<COLORREF, CCanvColoCmb::kCustomEntry> kCanvasColours = {
    RGB(255, 255, 255), RGB(255, 240, 204), RGB(216, 236, 255), RGB(228, 255, 228),
    RGB(255, 208, 208), RGB(220, 220, 220), RGB(189, 118, 94),  RGB(255, 21, 49),
    RGB(1, 105, 55),    RGB(70, 70, 70),    RGB(49, 74, 116)};

constexpr int kSwatch = 32;
// Leaves six pixels between the 32-pixel swatch and the text.
constexpr int kSwatchTextX = 38;

QColor ToQColor(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Draws a combo's list entries through the combo's own drawing.
class OwnerDrawnDelegate : public QStyledItemDelegate {
public:
    // Only a reference to items is kept, so the items object must outlive the delegate.
    OwnerDrawnDelegate(const OwnerDrawnItems &items, QObject *parent)
        : QStyledItemDelegate(parent), items_(items) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The view uses one painter for its rows, so pen, brush and font changes made by DrawItem
        // must not leak into the next one.
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.text().color());
        items_.DrawItem(*painter, option.rect, index.row(), option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        return items_.ItemSize(QStyledItemDelegate::sizeHint(option, index), index.row());
    }

private:
    const OwnerDrawnItems &items_;
};

} // namespace

void DrawEdgeFrame(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // The second pair of lines is drawn over the first, so the bottom left and top right corners
    // take the bottomRight colour.
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

void DrawSunkenOuterEdge(QPainter &painter, const QRect &rect) {
    DrawEdgeFrame(painter, rect, QColor(128, 128, 128), QColor(255, 255, 255));
}

CColorButton::CColorButton(QWidget *parent) : CurrentFlossButton(parent) {}

void CColorButton::SetFloss(const CurrentFloss &floss) {
    color = RGB(floss.colour.red(), floss.colour.green(), floss.colour.blue());
    update();
}

void CColorButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), isEnabled() ? ToQColor(color) : QColor(128, 128, 128));
    DrawSunkenOuterEdge(painter, rect());
}

// Reports on the press, without waiting for a release, and doesn't pass the event to the base
// class.
void CColorButton::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        emit pressedColor();
}

void CColorButton::mouseReleaseEvent(QMouseEvent *) {}

// Qt's default handler would treat the second press as another mousePressEvent; leaving this empty
// makes a double click emit pressedColor once.
void CColorButton::mouseDoubleClickEvent(QMouseEvent *) {}

void SetOwnerDrawnDelegate(QComboBox &combo, const OwnerDrawnItems &items) {
    // setItemDelegate doesn't take ownership, so the combo is made the parent to have the delegate
    // deleted with it.
    combo.setItemDelegate(new OwnerDrawnDelegate(items, &combo));
}

CCanvColoCmb::CCanvColoCmb(QWidget *parent) : QComboBox(parent) {
    SetOwnerDrawnDelegate(*this, *this);
}

QSize CCanvColoCmb::ItemSize(QSize textSize, int) const {
    return textSize.expandedTo(QSize(kSwatchTextX, kSwatch));
}

// Returns -1 for an index outside the list, which DrawItem takes as "no swatch".
long CCanvColoCmb::GetColorValue(int index) const {
    if (index >= 0 && index < kCustomEntry)
        return static_cast<long>(kCanvasColours[static_cast<size_t>(index)]);
    return index == kCustomEntry ? static_cast<long>(customColor) : -1;
}

// The custom colour is tested last and wins: white gives entry 0, but kCustomEntry if customColor
// is white too. A colour found in neither place falls back to entry 1.
int CCanvColoCmb::EntryFor(uint8_t red, uint8_t green, uint8_t blue) const {
    const COLORREF colour = RGB(red, green, blue);
    int entry = 1;
    for (int i = 0; i < kCustomEntry; ++i)
        if (kCanvasColours[static_cast<size_t>(i)] == colour) {
            entry = i;
            break;
        }
    return colour == customColor ? kCustomEntry : entry;
}

void CCanvColoCmb::SelectColor(uint8_t red, uint8_t green, uint8_t blue) {
    // Selecting from code must not look like a choice by the user, so the combo's change signals
    // are held back.
    const QSignalBlocker blocker(this);
    setCurrentIndex(EntryFor(red, green, blue));
}

void CCanvColoCmb::DrawItem(QPainter &painter, const QRect &item, int index, bool selected) const {
    // An empty selection has index -1 and draws nothing.
    if (index < 0)
        return;
    const QColor pen = painter.pen().color();
    const long colour = GetColorValue(index);
    const QRect swatch(item.topLeft(), QSize(kSwatch, kSwatch));
    if (colour != -1) {
        painter.setBrush(ToQColor(static_cast<COLORREF>(colour)));
        // An outline one pixel wide extends a pixel beyond the rectangle's size, so 31 x 31 covers
        // exactly the 32 x 32 swatch.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    const QFontMetrics metrics(painter.font());
    // drawText wants the baseline, not the top. For a row from 0 to 31 with font height 16 and
    // ascent 12, it is (0 + 31 + 1 - 16) / 2 + 12 = 20.
    painter.drawText(item.left() + kSwatchTextX,
                     (item.top() + item.bottom() + 1 - metrics.height()) / 2 + metrics.ascent(),
                     itemText(index));
    if (selected) {
        painter.setPen(QPen(pen, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
}

QSize CCanvColoCmb::sizeHint() const {
    // The four extra pixels leave room for the combo's frame around a full swatch.
    return QComboBox::sizeHint().expandedTo(QSize(0, kSwatch + 4));
}

void CCanvColoCmb::paintEvent(QPaintEvent *) {
    PaintOwnerDrawnCombo(*this, [this](QPainter &painter, const QRect &field) {
        // The closed field is drawn as unselected, so it has no dotted frame.
        DrawItem(painter, field, currentIndex(), false);
    });
}

// The style draws the frame and arrow first; draw then gets a painter clipped to the edit field,
// so long text can't run over the arrow.
void PaintOwnerDrawnCombo(QComboBox &combo, const std::function<void(QPainter &, const QRect &)> &draw) {
    QStylePainter painter(&combo);
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.subControls = QStyle::SC_All;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    painter.setClipRect(field);
    painter.setPen(combo.palette().text().color());
    draw(painter, field);
}

// Fits the picture into the item with its proportions kept, centred along the side with space
// left. A picture without area gives an empty rectangle, which also avoids dividing by zero.
RECT LetterboxRect(int pictureWidth, int pictureHeight, int itemWidth, int itemHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {0, 0, 0, 0};
    // The products of two ints can exceed 32 bits, hence the wider type.
    const int64_t w = pictureWidth, h = pictureHeight, dw = itemWidth, dh = itemHeight;
    // Compares the proportions without division. A 200 x 100 picture in a 100 x 100 item gives
    // 10000 < 20000, so it takes the full width: height 50, top 25, result {0, 25, 100, 75}.
    if (h * dw < dh * w) {
        const auto height = static_cast<LONG>(h * dw / w);
        const LONG top = (itemHeight - height) / 2;
        return {0, top, itemWidth, top + height};
    }
    // Taller pictures take the full height: 100 x 200 in the same item gives {25, 0, 75, 100}.
    // Equal proportions also come here and fill the item.
    const auto width = static_cast<LONG>(w * dh / h);
    const LONG left = (itemWidth - width) / 2;
    return {left, 0, left + width, itemHeight};
}

} // namespace lacewyn
