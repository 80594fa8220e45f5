/*
 * Lists the document's layers in a floating palette, offers a menu of layer commands, and provides
 * a small loading box. CLayersWnd paints and hit-tests rows with the same metrics, the highest
 * layer index at the top. A left click changes the document directly, while a menu choice travels
 * as a command through PaletteFrame. The layer count is read afresh at each paint, but the scroll
 * range is recomputed only at construction, on resizing and in Refresh, so Refresh has to follow a
 * change in the number of layers.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/palettes/layers_palette.h>
#include <lacewyn/palettes/palette_frame.h>
#include <lacewyn/palettes/palette_texts.h>

#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/layer.h>

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace lacewyn {

// The order here is the order in the menu. Commands must be nonzero, since ShowLayerMenu takes 0
// to mean that nothing was chosen.
const std::array<LayerMenuItem, 5> LayerMenuItems = {{
    {kLayerShowHide, "&Show/hide object/layer"},
    {kLayerDelete, "&Delete object/layer"},
    {kLayerUp, "Object/layer &Up"},
    {kLayerDown, "Object/layer Do&wn"},
    {kLayerConvertText, "&Convert text object"},
}};

CLayersWnd::CLayersWnd(CLacewyn40Doc &doc, QWidget *parent) : QAbstractScrollArea(parent), doc_(doc) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(kLayerRowPitch);
}

int CLayersWnd::ScrollPosition() const {
    return verticalScrollBar()->value();
}

LayerListMetrics CLayersWnd::Metrics() const {
    return {doc_.GetLayerCount(), viewport()->width(), ScrollPosition()};
}

// The range is the height of all rows beyond the viewport, and 0 when they fit. With a row pitch
// of 20, ten layers in a viewport 150 high would give a range of 0 to 50.
void CLayersWnd::UpdateScrollRange() {
    const int height = viewport()->height();
    verticalScrollBar()->setRange(0, std::max(0, doc_.GetLayerCount() * kLayerRowPitch - height));
    verticalScrollBar()->setPageStep(height);
}

// Rows run from the top down and indexes from the bottom up. With five layers, row 0 is index 4
// and row 4 is index 0; anything below the last row returns 5, the count, which callers must treat
// as no layer.
int CLayersWnd::LayerIndexAt(int y) const {
    const int count = doc_.GetLayerCount();
    const int offset = y + ScrollPosition();
    // Integer division rounds toward zero, so without this test an offset just above the list
    // would be taken for row 0.
    if (offset < 0)
        return count;
    const int row = offset / kLayerRowPitch;
    return row < count ? count - row - 1 : count;
}

void CLayersWnd::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    const LayerListMetrics metrics = Metrics();
    // Rows outside the exposed area are skipped, which keeps a repaint after scrolling down to the
    // newly uncovered rows.
    for (int index = 0; index < metrics.layerCount; ++index)
        if (const CLayer *layer = doc_.GetLayer(index);
            layer && metrics.RowRect(index).intersects(event->rect()))
            layer->DrawListRow(painter, metrics, index);
}

void CLayersWnd::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        // QMenu::exec expects a screen position, so the global point is sent rather than the local
        // one.
        emit menuRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CLayersWnd::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    // The row under the pointer at release counts, not the one that was pressed. An index equal to
    // the layer count means empty space and is left alone.
    const int index = LayerIndexAt(point.y());
    if (event->button() == Qt::LeftButton && index < doc_.GetLayerCount()) {
        if (const CLayer *layer = doc_.GetLayer(index)) {
            if (CLayer::HitVisibilityBox(Metrics(), index, point)) {
                doc_.SetLayerVisible(index, !layer->visible);
            } else {
                doc_.SetCurrentLayer(index);
                viewport()->update();
            }
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CLayersWnd::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void CLayersWnd::scrollContentsBy(int, int dy) {
    // Shifts the pixels already painted and lets Qt repaint just the uncovered strip. The
    // horizontal part is ignored because that scroll bar is always off.
    viewport()->scroll(0, dy);
}

CLayersPalette::CLayersPalette(CLacewyn40Doc &doc, PaletteFrame &frame, bool *openFlag, QWidget *parent,
                               PaletteHeight heightOf)
    : FloatingPalette(openFlag, kTemplateId, parent), frame_(frame), heightOf_(std::move(heightOf)),
      header_(new QHeaderView(Qt::Horizontal, this)), list_(new CLayersWnd(doc, this)) {
    setWindowTitle(QStringLiteral("Objects/layers"));
    SetProfile({QStringLiteral("LAYERSPAL"), &AppOptions::palettesLayers, QStringLiteral("LAYERS"), -1, -1});
    const DialogUnits units;
    resize(units.Size(125, 160));
    setFixedWidth(width());
    setMinimumHeight(units.Y(40));

    auto *columns = new QStandardItemModel(0, 3, header_);
    // Each pair holds a text id and a section width. The widths go to resizeSection as pixels,
    // whereas the surrounding geometry is in dialog units.
    const std::array<std::pair<int, int>, 3> items{{{58, 50}, {61, 64}, {62, 64}}};
    for (int i = 0; i < 3; ++i) {
        // text ids: 58, 61, 62
        const QString title = PaletteText(items[static_cast<size_t>(i)].first);
        columns->setHorizontalHeaderItem(i, new QStandardItem(title));
    }
    header_->setModel(columns);
    header_->setDefaultAlignment(Qt::AlignCenter);
    header_->setSectionResizeMode(QHeaderView::Fixed);
    for (int i = 0; i < 3; ++i)
        header_->resizeSection(i, items[static_cast<size_t>(i)].second);
    header_->setGeometry(units.Rect(7, 7, 111, 10));

    const QRect listRect = units.Rect(7, 17, 111, 136);
    list_->setGeometry(listRect);
    // The gaps to the right of and below the list are taken from this first layout. resizeEvent
    // subtracts them from the new size, so the list grows with the window and the margins stay the
    // same.
    rightMargin_ = width() - (listRect.x() + listRect.width());
    bottomMargin_ = height() - (listRect.y() + listRect.height());
    list_->UpdateScrollRange();
    connect(list_, &CLayersWnd::menuRequested, this, &CLayersPalette::ShowLayerMenu);
}

QPoint CLayersPalette::FirstStartPosition() const {
    // The height of the window with template 409 goes to AtView as an offset; it is 0 when no
    // callback was given.
    return AtView(frame_.ActiveViewClientRect(), ViewCorner::TopRight, heightOf_ ? heightOf_(409) : 0);
}

// The range comes first because shrinking it also pulls the scroll position back into bounds, and
// the rows are then painted at once from that position.
void CLayersPalette::Refresh() {
    list_->UpdateScrollRange();
    list_->viewport()->repaint();
}

void CLayersPalette::resizeEvent(QResizeEvent *event) {
    FloatingPalette::resizeEvent(event);
    const QRect place = list_->geometry();
    list_->setGeometry(place.x(), place.y(), width() - rightMargin_ - place.x(),
                       height() - bottomMargin_ - place.y());
    list_->UpdateScrollRange();
    update();
}

void CLayersPalette::mousePressEvent(QMouseEvent *event) {
    // Caption double-clicks never reach the program here, so the right click opens the menu.
    if (event->button() == Qt::RightButton)
        ShowLayerMenu(event->globalPosition().toPoint());
    FloatingPalette::mousePressEvent(event);
}

void CLayersPalette::ShowLayerMenu(QPoint global) {
    QMenu menu(this);
    for (const LayerMenuItem &item : LayerMenuItems)
        menu.addAction(QString::fromUtf8(item.text))->setData(item.command);
    // menuRunner_, when set, takes the place of the blocking exec call and must likewise return
    // the command, or 0 for a dismissed menu. The chosen action belongs to the menu, so its data
    // is read while the menu still exists.
    const int command = menuRunner_ ? menuRunner_(menu, global) : [&] {
        const QAction *chosen = menu.exec(global);
        return chosen ? chosen->data().toInt() : 0;
    }();
    if (command != 0)
        frame_.SendCommand(command);
}

// Constructing the object is enough to put the box on screen. It has no parent, so whoever creates
// it must also destroy it.
CLoadingDlg::CLoadingDlg() : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    const DialogUnits units;
    setFixedSize(units.Size(131, 25));
    auto *text = new QLabel(QStringLiteral("Loading, please wait... "), this);
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(units.Rect(7, 7, 117, 11));
    text->setFrameShape(QFrame::NoFrame);
    show();
    // The caller blocks at once, so the box paints now or never.
    repaint();
}

} // namespace lacewyn
