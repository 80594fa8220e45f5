/*
 * Two pickers live here, one for colours and one for stitch pictures. The colour list keeps its
 * flosses in an array and gives the rows no data; the delegate looks up the colour by row number
 * while painting, so rows and array have to be rebuilt together, as SetColors does. The picture
 * grid draws its cells itself and uses the same geometry for painting and for hit testing,
 * starting from the first visible item. A left click on a cell selects it and then emits its
 * index.
 */
#include <lacewyn/colourui/sel_color_wnd.h>

#include <lacewyn/colourui/colour_rules.h>
#include <lacewyn/dialogkit/colour_controls.h>

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace lacewyn {
namespace {

// Paints an item as its colour, 2 pixels in from every side, in drawing mode 0.
class SwatchDelegate : public QStyledItemDelegate {
public:
    // The list is also passed as the parent, so Qt deletes the delegate together with the list it
    // refers to.
    SwatchDelegate(const CSelColorWnd &list, QObject *parent) : QStyledItemDelegate(parent), list_(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const FlossArray &colours = list_.Colours();
        if (list_.Mode() != 0 || index.row() < 0 || index.row() >= static_cast<int>(colours.size()))
            return;
        const CFlossColor &floss = colours[static_cast<size_t>(index.row())];
        painter->fillRect(option.rect.adjusted(2, 2, -2, -2), QColor(floss.red, floss.green, floss.blue));
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return {CSelColorWnd::kItemSize, CSelColorWnd::kItemSize};
    }

private:
    const CSelColorWnd &list_;
};

// A bump edge: raised outside, sunken inside.
void DrawBump(QPainter &painter, const QRect &rect) {
    DrawEdgeFrame(painter, rect, QColor(192, 192, 192), QColor(64, 64, 64));
    DrawEdgeFrame(painter, rect.adjusted(1, 1, -1, -1), QColor(128, 128, 128), QColor(255, 255, 255));
}

} // namespace

CSelColorWnd::CSelColorWnd(QWidget *parent) : QListWidget(parent) {
    setItemDelegate(new SwatchDelegate(*this, this));
    setUniformItemSizes(true);
    SetMode(0);
}

void CSelColorWnd::SetColors(const FlossArray &colours) {
    // Clearing the rows and selecting the first one would otherwise emit selection signals in the
    // middle of the rebuild.
    const QSignalBlocker blocker(this);
    colours_ = colours;
    clear();
    for (size_t i = 0; i < colours_.size(); ++i) {
        auto *item = new QListWidgetItem(this);
        item->setSizeHint(QSize(kItemSize, kItemSize));
    }
    if (count() > 0)
        setCurrentRow(0);
    viewport()->update();
}

// A mode other than 0 leaves flow, wrapping and grid as they were, and the delegate then paints
// nothing.
void CSelColorWnd::SetMode(int mode) {
    mode_ = mode;
    if (mode == 0) {
        // Items fill 32-pixel columns from top to bottom.
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setGridSize(QSize(kItemSize, kItemSize));
    }
    viewport()->update();
}

CSelStitch::CSelStitch(QWidget *parent) : QPushButton(parent) {}

void CSelStitch::SetPictures(std::vector<QImage> pictures) {
    pictures_ = std::move(pictures);
    update();
}

void CSelStitch::SetCurSel(int index) {
    selected_ = index;
    update();
}

QSize CSelStitch::RoundedSize(QSize size) {
    // Rounds up to whole grid cells: an exact multiple stays, one pixel more goes to the next
    // multiple, and a negative size counts as 0.
    const auto up = [](int value) { return (std::max(0, value) + kGridCell - 1) / kGridCell * kGridCell; };
    return {up(size.width()), up(size.height())};
}

void CSelStitch::showEvent(QShowEvent *event) {
    QPushButton::showEvent(event);
    // Only the first show rounds the size, so a size set later survives hiding and showing again.
    if (!rounded_) {
        rounded_ = true;
        resize(RoundedSize(size()));
    }
}

void CSelStitch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const GridGeometry geometry = GridGeometry::For(width(), height());
    for (int visible = 0;; ++visible) {
        const int index = firstVisible_ + visible;
        const int y = geometry.CellY(visible);
        // The loop has no other end; a cell whose top still lies inside the widget is drawn even
        // if it is cut off below.
        if (index >= Count() || y > height())
            break;
        const int x = geometry.CellX(visible);
        const QRect picture(x + 1, y + 1, 22, 22);
        painter.drawImage(picture, pictures_[static_cast<size_t>(index)]);
        if (index == selected_)
            DrawBump(painter, picture);
    }
}

void CSelStitch::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int index = GridGeometry::For(width(), height()).HitTest(at.x(), at.y(), firstVisible_, Count());
    if (index < 0)
        return;
    // The selection is stored before the signal, so a connected slot already sees the new one.
    SetCurSel(index);
    emit stitchClicked(index);
}

void CSelStitch::mouseReleaseEvent(QMouseEvent *) {}

// The second press of a double click arrives here, so it selects and emits nothing.
void CSelStitch::mouseDoubleClickEvent(QMouseEvent *) {}

// The empty body keeps the push button's own key handling, such as a click by the space bar, from
// running.
void CSelStitch::keyPressEvent(QKeyEvent *) {}

} // namespace lacewyn
