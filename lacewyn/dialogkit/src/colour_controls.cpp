#include <lacewyn/dialogkit/colour_controls.h>

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <array>

namespace lacewyn {
namespace {

constexpr std::array<COLORREF, CCanvColoCmb::kCustomEntry> kCanvasColours = {
    RGB(255, 255, 255), RGB(255, 240, 204), RGB(216, 236, 255), RGB(228, 255, 228),
    RGB(255, 208, 208), RGB(220, 220, 220), RGB(189, 118, 94),  RGB(255, 21, 49),
    RGB(1, 105, 55),    RGB(70, 70, 70),    RGB(49, 74, 116)};

constexpr int kSwatch = 32;
constexpr int kSwatchTextX = 38;

QColor ToQColor(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Draws each entry as its swatch with the text beside it.
class CanvasColourDelegate : public QStyledItemDelegate {
public:
    CanvasColourDelegate(const CCanvColoCmb &combo, QObject *parent)
        : QStyledItemDelegate(parent), combo_(combo) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        painter->save();
        const QRect item = option.rect;
        const long colour = combo_.GetColorValue(index.row());
        const QRect swatch(item.topLeft(), QSize(kSwatch, kSwatch));
        if (colour != -1) {
            painter->setPen(option.palette.text().color());
            painter->setBrush(ToQColor(static_cast<COLORREF>(colour)));
            painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        }
        const QFontMetrics metrics(option.font);
        painter->setPen(option.palette.text().color());
        painter->drawText(item.left() + kSwatchTextX,
                          (item.top() + item.bottom() + 1 - metrics.height()) / 2 + metrics.ascent(),
                          index.data().toString());
        if (option.state.testFlag(QStyle::State_Selected)) {
            painter->setPen(QPen(option.palette.text().color(), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(kSwatchTextX, kSwatch));
    }

private:
    const CCanvColoCmb &combo_;
};

} // namespace

void DrawSunkenOuterEdge(QPainter &painter, const QRect &rect) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(128, 128, 128)); // shadow on the top and left
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(QColor(255, 255, 255)); // highlight on the bottom and right
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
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

void CColorButton::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        emit pressedColor();
}

void CColorButton::mouseReleaseEvent(QMouseEvent *) {}

void CColorButton::mouseDoubleClickEvent(QMouseEvent *) {}

CCanvColoCmb::CCanvColoCmb(QWidget *parent) : QComboBox(parent) {
    setItemDelegate(new CanvasColourDelegate(*this, this));
}

long CCanvColoCmb::GetColorValue(int index) const {
    if (index >= 0 && index < kCustomEntry)
        return static_cast<long>(kCanvasColours[static_cast<size_t>(index)]);
    return index == kCustomEntry ? static_cast<long>(customColor) : -1;
}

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
    const QSignalBlocker blocker(this);
    setCurrentIndex(EntryFor(red, green, blue));
}

RECT LetterboxRect(int pictureWidth, int pictureHeight, int itemWidth, int itemHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {0, 0, 0, 0};
    const int64_t w = pictureWidth, h = pictureHeight, dw = itemWidth, dh = itemHeight;
    if (h * dw < dh * w) {
        const auto height = static_cast<LONG>(h * dw / w);
        const LONG top = (itemHeight - height) / 2;
        return {0, top, itemWidth, top + height};
    }
    const auto width = static_cast<LONG>(w * dh / h);
    const LONG left = (itemWidth - width) / 2;
    return {left, 0, left + width, itemHeight};
}

HistogramLock::HistogramLock(KDHISTOGRAM histogram)
    : histogram_(histogram), data_(KDLockHistogram(histogram)) {
    if (data_ != nullptr)
        firstWord_ = data_->size;
}

HistogramLock::~HistogramLock() {
    KDUnlockHistogram(histogram_);
}

} // namespace lacewyn
