/*
 * Gives dialogs and tab pages a tiled skin background, skinned controls and F1 help. CTmHelpDlg
 * calls OnInitDialog when the program shows it, and ApplySkin then fits buttons, group boxes and
 * window size to the current look. CTmHelpPage sets itself up once, on its first show, without
 * asking which look is on. CTmHelpSheet holds such pages in tabs. Painting relies on tile_, which
 * is filled during those shows and stays empty if no tile loads.
 */
#include <lacewyn/dialogkit/help_dialog.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/dialogkit/skin_background.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lacewyn {
namespace {

// The kit's check boxes and radio buttons keep their state themselves, so they draw skinned in
// both looks; push buttons only in the graphical one.
void ApplyButtonLook(QWidget &widget, bool graphical) {
    if (auto *button = qobject_cast<CDlgButton *>(&widget))
        button->SetOwnerDraw(graphical);
    else if (auto *check = qobject_cast<CDlgCheckBtn *>(&widget))
        check->SetOwnerDraw(true);
    else if (auto *radio = qobject_cast<CDlgRadioBtn *>(&widget))
        radio->SetOwnerDraw(true);
}

bool IsHelpKey(const QKeyEvent &event) {
    // F1 with a modifier is not a help key and goes on to the base class.
    return event.key() == Qt::Key_F1 && event.modifiers() == Qt::NoModifier;
}

// A length the dialog holds fixed stays fixed at its new value: the window manager snaps a window
// with size increments to whole steps, which would cut a fixed window short.
void ResizeKeepingFixed(QWidget &widget, QSize size) {
    // Equal limits are how Qt holds a fixed length; resize alone would be clamped back to the old
    // one.
    if (widget.minimumWidth() == widget.maximumWidth())
        widget.setFixedWidth(size.width());
    if (widget.minimumHeight() == widget.maximumHeight())
        widget.setFixedHeight(size.height());
    widget.resize(size);
}

} // namespace

// Hands one painter to each plain group box found at any depth and returns how many were used.
// Other boxes take no painter, and once kMaxGroupBoxes are in use the remaining boxes keep their
// standard drawing.
int AttachGroupBoxes(QWidget &root, GroupBoxPainters &painters) {
    int count = 0;
    for (QGroupBox *box : root.findChildren<QGroupBox *>()) {
        if (count == kMaxGroupBoxes)
            break;
        if (CMyGroupBox::IsPlainGroupBox(*box))
            painters[count++].Attach(box);
    }
    return count;
}

CTmHelpDlg::CTmHelpDlg(int templateId, QWidget *parent) : QDialog(parent), templateId_(templateId) {}

CTmHelpDlg::CTmHelpDlg(QWidget *parent) : CTmHelpDlg(0, parent) {}

CTmHelpDlg::~CTmHelpDlg() = default;

void CTmHelpDlg::ApplySkin() {
    const bool graphical = GraphicalLook();
    groupBoxCount_ = 0;
    for (QWidget *child : findChildren<QWidget *>())
        ApplyButtonLook(*child, graphical);
    if (graphical)
        groupBoxCount_ = AttachGroupBoxes(*this, groupBoxes_);

    // grown_ tells whether the window already carries the extra size, so repeated calls in the
    // same look do not grow it again.
    if (graphical != grown_) {
        // A missing or empty tile leaves the size alone; the paint then falls back to the
        // standard background.
        const QSize tile = SkinTileSize();
        if (!tile.isEmpty()) {
            tile_ = tile;
            if (graphical) {
                // Grows to whole tiles: 500 by 300 with a 64 pixel tile lacks 12 and 20 and
                // becomes 512 by 320.
                grownBy_ = TileShortfall(size(), tile);
                ResizeKeepingFixed(*this, size() + grownBy_);
            } else {
                // Give back exactly what growing added.
                ResizeKeepingFixed(*this, size() - grownBy_);
                grownBy_ = QSize();
            }
            // Set only when a tile was found, so a later call tries again after a failed load.
            grown_ = graphical;
        }
    }
    // Resizing in whole tiles keeps the background pieces uncut; a zero increment lifts the
    // restriction.
    setSizeIncrement(graphical && !tile_.isEmpty() ? tile_ : QSize(0, 0));
    update();
}

void CTmHelpDlg::OnInitDialog() {
    ApplySkin();
}

bool CTmHelpDlg::IsGroupBoxAttached(const QGroupBox *box) const {
    // The null check matters because an unused painter has a null target and would match.
    return box && std::ranges::any_of(groupBoxes_, [box](const CMyGroupBox &p) { return p.Target() == box; });
}

void CTmHelpDlg::ShowHelpAtPoint() {
    const QWidget *under = QApplication::widgetAt(helpPoint_);
    // Points over other windows are ignored, since help is given just for this dialog and its
    // children.
    if (under && (under == this || isAncestorOf(under)))
        App().ShowHelp(ControlId(under));
}

void CTmHelpDlg::OnHelp() {
    App().ShowHelp(templateId_);
}

void CTmHelpDlg::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimised window is restored, and
    // need no new setup.
    if (!event->spontaneous())
        OnInitDialog();
}

void CTmHelpDlg::paintEvent(QPaintEvent *event) {
    if (!GraphicalLook() || noBackground_ || tile_.isEmpty()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Passing the exposed region lets pieces outside it be skipped without loading their bitmaps.
    PaintSkinBackground(painter, size(), tile_, event->region());
}

void CTmHelpDlg::keyPressEvent(QKeyEvent *event) {
    if (IsHelpKey(*event)) {
        // Not passed on, so a parent does not answer the same key with its own help.
        OnHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CTmHelpDlg::contextMenuEvent(QContextMenuEvent *event) {
    // Accepting also keeps the event from travelling up to the parent.
    event->accept(); // right clicks in a dialog open no menu
}

CTmHelpPage::CTmHelpPage(QWidget *parent) : QWidget(parent) {}

CTmHelpPage::~CTmHelpPage() = default;

void CTmHelpPage::OnInitDialog() {
    groupBoxCount_ = AttachGroupBoxes(*this, groupBoxes_);
    const QSize tile = SkinTileSize();
    if (!tile.isEmpty()) {
        tile_ = tile;
        resize(size() + TileShortfall(size(), tile));
    }
}

void CTmHelpPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Changing tabs shows a page again; the flag keeps that from repeating the setup.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
}

void CTmHelpPage::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    // With an empty tile this returns at once and leaves the page's normal background.
    PaintSkinBackground(painter, size(), tile_, event->region());
}

void CTmHelpPage::keyPressEvent(QKeyEvent *event) {
    if (IsHelpKey(*event)) {
        App().ShowHelp(0);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CTmHelpPage::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
}

CTmHelpSheet::CTmHelpSheet(const QString &caption, QWidget *parent)
    : QDialog(parent), tabs_(new QTabWidget(this)) {
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
}

void CTmHelpSheet::AddPage(CTmHelpPage *page, const QString &title) {
    // The tab widget takes ownership of the page, whose own setup waits until its tab is first
    // shown.
    tabs_->addTab(page, title);
}

void CTmHelpSheet::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Tried again on each show until a tile loads, then kept.
    if (tile_.isEmpty())
        tile_ = SkinTileSize();
}

void CTmHelpSheet::paintEvent(QPaintEvent *event) {
    if (tile_.isEmpty()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    PaintSkinBackground(painter, size(), tile_, event->region());
}

} // namespace lacewyn
