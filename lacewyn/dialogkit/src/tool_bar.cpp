/*
 * Builds the horizontal bar with its fixed block of eight command buttons at the right end, and
 * paints the bar from a repeating background plus a separate picture for that end. The constructor
 * creates the buttons in the order of kToolBarFixedCommands, and FixedButton relies on that order
 * to find them again. Layout puts them in two rows counted from the right edge, after
 * construction, resizing and sliding in. The right-hand picture is loaded at the first paint, and
 * DrawBackground needs it to be there.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/tool_bar.h>

#include <lacewyn/dialogkit/bar_buttons.h>
#include <lacewyn/dialogkit/command_bitmaps.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogkit/skin.h>

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace lacewyn {
namespace {

// Rows from the right: Help, Undo, Actual, Zoom In; then Options, Redo, Info, Zoom Out.
constexpr int kFirstRow[] = {kContextHelpButton, kUndo, kActualSize, kZoomIn};
constexpr int kSecondRow[] = {kOptions, kRedo, kProperties, kZoomOut};

} // namespace

CMyToolBar::CMyToolBar(QWidget *parent) : CMyDialogBar(parent) {
    SetControlId(this, kStepBar);
    const DialogUnits units;
    const QPixmap background = LoadSkin(kToolBarBackground);
    resize(units.X(200) + 2, background.isNull() ? units.Y(35) : background.height());
    for (size_t i = 0; i < fixed_.size(); ++i) {
        const int command = kToolBarFixedCommands[i];
        auto *button = new CMyButton(
            static_cast<int>(LookupCommandBitmap(command).value_or(kMissingButtonBitmap)), true, this);
        button->ShowCaption(false);
        SetControlId(button, command);
        button->setGeometry(0, 0, 1, 1);
        button->FitToBitmap();
        connect(button, &QPushButton::clicked, this, [this, command] { OnButtonCommand(command); });
        fixed_[i] = button;
    }
    // Layout reaches the buttons through fixed_, so it can run only once the loop has filled it.
    Layout();
}

CMyToolBar::~CMyToolBar() = default;

// The command must be in kToolBarFixedCommands: its position there is used as the index into
// fixed_ without a test for a failed search.
CMyButton &CMyToolBar::FixedButton(int command) const {
    const auto found = std::ranges::find(kToolBarFixedCommands, command);
    return *fixed_[static_cast<size_t>(found - kToolBarFixedCommands.begin())];
}

QRect CMyToolBar::RightPartRect() const {
    if (rightPart_.isNull())
        return QRect();
    return QRect(width() - rightPart_.width(), 0, rightPart_.width(), height());
}

// The Help button's size sets the grid for both rows. With 20 x 20 buttons on a bar 400 wide, the
// columns start at x = 376, 352, 328 and 304, and the rows at y = 8 and 32.
void CMyToolBar::Layout() {
    const QSize size = FixedButton(kContextHelpButton).size();
    const int right = width() - size.width() - 4;
    for (int i = 0; i < 4; ++i) {
        const int x = right - i * (size.width() + 4);
        FixedButton(kFirstRow[i]).move(x, 8);
        FixedButton(kSecondRow[i]).move(x, size.height() + 12);
    }
    for (CMyButton *button : fixed_)
        button->update();
}

void CMyToolBar::Animate(int direction) {
    CMyDialogBar::Animate(direction);
    if (direction) {
        for (CMyButton *button : fixed_)
            button->show();
        Layout();
    }
}

void CMyToolBar::resizeEvent(QResizeEvent *event) {
    CMyDialogBar::resizeEvent(event);
    if (!event->size().isEmpty()) {
        update();
        Layout();
    }
}

void CMyToolBar::paintEvent(QPaintEvent *event) {
    if (rightPart_.isNull())
        rightPart_ = LoadSkin(kToolBarRightPart);
    // Without a background or a filler the base class paints the whole bar, and the right-hand
    // picture is left out.
    if (Background().isNull() || FillerBitmap() == 0) {
        CMyDialogBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect right = RightPartRect();
    // The right part is clipped away while the background and filler are drawn, then painted by
    // itself once clipping is off.
    painter.setClipRegion(QRegion(rect()).subtracted(right));
    PaintBackground(painter, rect());
    if (width() > height())
        PaintFiller(painter, rightPart_.height() + BackgroundOffset().y() + 6);
    painter.setClipping(false);
    painter.drawPixmap(right.topLeft(), rightPart_);
}

void CMyToolBar::DrawBackground(QPainter &painter, const QWidget &child) const {
    if (rightPart_.isNull())
        return;
    // A child over the right part needs that picture's own columns, not the background's. If the
    // picture is 100 wide on a bar of 400, it starts at 300, and a child at x = 328 is painted
    // from its column 28.
    const QRect right = RightPartRect();
    const QRect meet = child.geometry().intersected(right);
    if (meet.isEmpty()) {
        CMyDialogBar::DrawBackground(painter, child);
        return;
    }
    painter.drawPixmap(0, 0, rightPart_, meet.left() - right.left(), meet.top(), meet.width(), meet.height());
}

} // namespace lacewyn
