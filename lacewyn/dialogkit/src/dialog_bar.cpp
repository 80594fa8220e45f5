/*
 * Implements a bar that paints a stretched skin background and carries a row or column of command
 * buttons. AddMenuButtons passes a popup's commands to AddButton, which looks up each bitmap, lets
 * CreateButton choose the button class from its shape, and places the button after the previous
 * one. With animation on, the first button starts outside the bar, and Animate slides buttons and
 * background together through backgroundOffset_. A click goes through RouteCommand, which emits a
 * signal and triggers the matching action of the window.
 */
#include <lacewyn/dialogkit/dialog_bar.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/bar_buttons.h>
#include <lacewyn/dialogkit/command_bitmaps.h>
#include <lacewyn/dialogkit/skin.h>

#include <QAction>
#include <QPaintEvent>
#include <QPainter>

namespace lacewyn {
namespace {

// Shared by all bars; while it is 0 they paint a plain background.
int g_fillerBitmap = 0;

// Continues the background with its tile piece along whichever side it falls short of.
void ContinueBackground(QPainter &painter, const QPixmap &background, const QPixmap &tile, QPoint origin,
                        QPoint limit) {
    // An empty tile would never advance the loops below.
    if (tile.isNull() || tile.width() <= 0 || tile.height() <= 0)
        return;
    // Only one side is extended, width first. A background 200 wide with limit 350 and a tile of
    // 100 gets tiles at 200 and 300.
    if (background.width() < limit.x()) {
        for (int x = background.width(); x < limit.x(); x += tile.width())
            painter.drawPixmap(origin.x() + x, origin.y(), tile);
    } else if (background.height() < limit.y()) {
        for (int y = background.height(); y < limit.y(); y += tile.height())
            painter.drawPixmap(origin.x(), origin.y() + y, tile);
    }
}

} // namespace

CMyDialogBar::CMyDialogBar(QWidget *parent) : QWidget(parent) {}

CMyDialogBar::~CMyDialogBar() = default;

void CMyDialogBar::SetFillerBitmap(int id) {
    g_fillerBitmap = id;
}

int CMyDialogBar::FillerBitmap() {
    return g_fillerBitmap;
}

// Uses the bar's size at the time of the call, so the bar must have its geometry first. The old
// pictures are dropped before loading, so a failed load leaves a bar without background.
void CMyDialogBar::LoadBackground(int bitmapId) {
    background_ = QPixmap();
    tile_ = QPixmap();
    const QPixmap bitmap = LoadSkin(bitmapId);
    if (bitmap.isNull())
        return;
    const int bw = bitmap.width(), bh = bitmap.height();
    // The bitmap is stretched across the bar's short side only; its length is kept and made up by
    // tiling.
    if (height() > width()) {
        background_ = bitmap.scaled(width(), bh, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // The tile comes from the second half, so the continuation repeats the pattern near the
        // end. For a height of 100 it is 50 rows starting at row 49.
        tile_ = background_.copy(0, bh / 2 - 1, width(), bh / 2);
    } else {
        background_ = bitmap.scaled(bw, height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        tile_ = background_.copy(bw / 2 - 1, 0, bw / 2, height());
    }
}

void CMyDialogBar::PaintBackground(QPainter &painter, const QRect &client) const {
    const QPoint origin = backgroundOffset_ + QPoint(0, 1);
    painter.drawPixmap(origin, background_);
    ContinueBackground(painter, background_, tile_, origin, client.bottomRight() + QPoint(1, 1));
}

// Lets a child paint the piece of bar background that lies behind it, with a painter in the
// child's own coordinates. For a child at (50, 10) and an offset of (0, -20), the background is
// drawn shifted by (-50, -30).
void CMyDialogBar::DrawBackground(QPainter &painter, const QWidget &child) const {
    if (background_.isNull())
        return;
    const QRect area = child.geometry().translated(-backgroundOffset_);
    painter.save();
    painter.translate(-area.topLeft());
    painter.drawPixmap(0, 0, background_);
    ContinueBackground(painter, background_, tile_, QPoint(0, 0), area.bottomRight() + QPoint(1, 1));
    painter.restore();
}

// Returns a button without a parent, which the caller must adopt, or null if the skin can't be
// loaded. That check also keeps the division below from hitting a zero width.
QPushButton *CMyDialogBar::CreateButton(int bitmapId, bool captionFromMenu) {
    const QPixmap bitmap = LoadSkin(bitmapId);
    const int bw = bitmap.width(), bh = bitmap.height();
    if (bitmap.isNull() || bw <= 0)
        return nullptr;
    // The division drops the remainder: 20 x 140 gives 7, and so does 20 x 159.
    if (bh / bw == 7)
        return new CMyAnimButton(bitmapId, captionFromMenu);
    if (bw < 31)
        return new CMyButton(bitmapId, captionFromMenu);
    return new CMyToolButton(bitmapId);
}

void CMyDialogBar::AddMenuButtons(int popupIndex) {
    const BarMenu &menu = App().BarMenuData();
    // Popup 1 must exist even when another popup is asked for; otherwise no buttons are added.
    if (!menu.Popup(1))
        return;
    if (const auto *popup = menu.Popup(popupIndex))
        for (const BarMenuItem &item : *popup)
            AddButton(item.command);
}

// Commands without a registered bitmap or a loadable skin are skipped and leave no gap in the bar.
void CMyDialogBar::AddButton(int command) {
    const std::optional<unsigned> bitmap = LookupCommandBitmap(command);
    if (!bitmap)
        return;
    QPushButton *button = CreateButton(static_cast<int>(*bitmap), false);
    if (!button)
        return;
    button->setParent(this);
    SetControlId(button, command);
    const bool vertical = height() > width();
    QRect place;
    if (buttons_.empty()) {
        const int s = vertical ? width() : height();
        // The hidden distance must equal what Animate covers. For a bar 48 high it is 40 + 20 =
        // 60, and Animate makes 48 / 10 + 2 = 6 steps of 10.
        const int hidden = AnimationOn() ? -((s / 10) * 10 + 20) : 0;
        place = vertical ? QRect(hidden, 4 + firstButtonOffset_, s, s)
                         : QRect(14 + firstButtonOffset_, 2 + hidden, s, s);
    } else {
        // Starts from the previous button's final, fitted geometry, so buttons of different sizes
        // still follow one another.
        const QRect previous = buttons_.back()->geometry();
        place = vertical ? previous.translated(0, previous.height() + 4)
                         : previous.translated(previous.width() + 4, 0);
    }
    button->setGeometry(place);
    // Fitting centres on the current rectangle, so the geometry has to be set before this.
    if (auto *barButton = qobject_cast<CBarButton *>(button))
        barButton->FitToBitmap();
    connect(button, &QPushButton::clicked, this, [this, command] { OnButtonCommand(command); });
    // A widget given a new parent is hidden until it is shown explicitly.
    button->show();
    buttons_.push_back(button);
}

void CMyDialogBar::RemoveAllButtons() {
    for (QPushButton *button : buttons_)
        delete button;
    buttons_.clear();
}

QPushButton *CMyDialogBar::ButtonFor(int command) const {
    for (QPushButton *button : buttons_)
        if (ControlId(button) == command)
            return button;
    return nullptr;
}

// A nonzero direction slides down or to the right, into view; zero slides back. The call blocks
// until the last step has been painted.
void CMyDialogBar::Animate(int direction) {
    if (!AnimationOn())
        return;
    const int step = direction ? 10 : -10;
    const bool horizontal = width() > height();
    const int steps = (horizontal ? height() : width()) / 10 + 2;
    StepPacer pacer;
    for (int i = 0; i < steps; ++i) {
        pacer.WaitForStep();
        const QPoint move = horizontal ? QPoint(0, step) : QPoint(step, 0);
        if (horizontal)
            backgroundOffset_.setY(std::min(backgroundOffset_.y() + step, 0));
        else
            backgroundOffset_.rx() += step;
        for (QPushButton *button : buttons_)
            button->move(button->pos() + move);
        // Paints at once, since no events are processed between the steps.
        repaint();
    }
}

void CMyDialogBar::OnButtonCommand(int id) {
    RouteCommand(id);
}

// The signal goes out before the action runs. Only the first action whose data equals the id is
// triggered, so duplicates in the window don't run the command twice.
void CMyDialogBar::RouteCommand(int id) {
    emit command(id);
    for (QAction *action : window()->findChildren<QAction *>())
        if (action->data().toInt() == id) {
            action->trigger();
            break;
        }
}

void CMyDialogBar::PaintFiller(QPainter &painter, int top) const {
    const int rows = height() - top;
    const QPixmap filler = LoadSkin(g_fillerBitmap);
    if (rows <= 0 || filler.isNull() || filler.width() <= 0)
        return;
    // Aligns the filler to its bottom edge: with a filler 50 high and 20 rows to cover, rows 30 to
    // 49 are used. A filler shorter than the gap starts at its row 0.
    const int sourceY = std::max(0, filler.height() - rows);
    for (int x = 0; x < width(); x += filler.width())
        painter.drawPixmap(x, top, filler, 0, sourceY, filler.width(), rows);
}

void CMyDialogBar::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    // Both the background and a filler id are needed for the skinned look.
    if (background_.isNull() || g_fillerBitmap == 0) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    PaintBackground(painter, rect());
    // On a horizontal bar the strip below the background grows as the background slides up, and
    // the filler covers it. With offset -10 and a background 48 high it starts at 40.
    if (width() > height())
        PaintFiller(painter, backgroundOffset_.y() + background_.height() + 2);
}

} // namespace lacewyn
