/*
 * Gives the palettes their shared window behaviour: placement, remembered position and the
 * caller's open flag. Showing a hidden palette skins it, then places it at the stored point or,
 * without one, at the subclass's first position, which AtView helps to compute. If the owner is
 * not yet on screen, that first position is worked out again at its first exposure. Closing and
 * destruction both store the position, while the wanted setting is cleared by a close and, if the
 * profile says so, by destruction.
 */
#include <lacewyn/palettes/floating_palette.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace lacewyn {

namespace {

constexpr char kPalettesSection[] = "PALETTES";

// Escape is stopped here because QDialog would take it as a reject and hide the palette. Pause and
// Cancel are stopped only with Ctrl held.
bool IsSwallowedKey(const QKeyEvent &event) {
    if (event.key() == Qt::Key_Escape)
        return true;
    const bool breakKey = event.key() == Qt::Key_Pause || event.key() == Qt::Key_Cancel;
    return breakKey && (event.modifiers() & Qt::ControlModifier);
}

} // namespace

// Wayland does not let a client choose or learn the position of its top-level windows, so
// positions are neither applied nor stored there.
bool CanPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Only the point itself is tested, so a window may still reach past a screen edge. A point on no
// screen, such as one stored for a monitor since removed, centres the window on its visible owner
// or else on the primary screen.
void MoveInsideDesktop(QWidget &window, QPoint point) {
    if (QGuiApplication::screenAt(point)) {
        window.move(point);
        return;
    }
    const QWidget *parent = window.parentWidget();
    QRect area;
    if (parent && parent->isVisible())
        area = parent->window()->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

// Before a window is first shown its frame is unknown and both sizes are equal, so the owner's
// borders are borrowed. An owner of 800 x 600 framed to 808 x 634 turns a 300 x 100 palette into
// 308 x 134.
QSize FramedSize(const QWidget &window) {
    const QSize framed = window.frameGeometry().size();
    const QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (framed != window.size() || !owner)
        return framed;
    return framed + owner->frameGeometry().size() - owner->size();
}

QString FirstLine(const QString &text) {
    const qsizetype end = text.indexOf(u'\n');
    return end < 0 ? text : text.left(end);
}

FloatingPalette::FloatingPalette(bool *openFlag, int templateId, QWidget *parent)
    : CTmHelpDlg(templateId, parent), openFlag_(openFlag) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
}

// The caller's flag must outlive the palette. It is cleared here because a hide during the base
// destructors no longer reaches this class's hideEvent.
FloatingPalette::~FloatingPalette() {
    *openFlag_ = false;
    // Palettes outliving the application context (test teardown) have nothing to write to.
    if (profile_.section.isEmpty() || !detail::CurrentApp())
        return;
    StorePosition();
    if (profile_.clearWantedOnDestroy)
        SetWanted(0);
}

// pos() includes the frame, as move() does, so storing and restoring does not make the window
// drift.
void FloatingPalette::StorePosition() const {
    if (profile_.section.isEmpty() || !shown_ || !CanPlaceWindows())
        return;
    Profile &profile = App().Settings();
    profile.WriteProfileInt(profile_.section, QStringLiteral("POSX"), pos().x());
    profile.WriteProfileInt(profile_.section, QStringLiteral("POSY"), pos().y());
}

void FloatingPalette::SetWanted(int value) const {
    if (profile_.wanted)
        App().Options().*profile_.wanted = value;
    if (!profile_.wantedKey.isEmpty())
        App().Settings().WriteProfileInt(QString::fromLatin1(kPalettesSection), profile_.wantedKey, value);
}

void FloatingPalette::setVisible(bool visible) {
    // Placed while the window is still to be made, so that the window manager puts the frame, not
    // the client area, at the point; skinned first, as the skin may grow it.
    if (visible && isHidden()) {
        ApplySkin();
        Place();
    }
    CTmHelpDlg::setVisible(visible);
}

void FloatingPalette::Place() {
    if (profile_.section.isEmpty() || !CanPlaceWindows())
        return;
    const Profile &profile = App().Settings();
    QPoint point(profile.GetProfileInt(profile_.section, QStringLiteral("POSX"), profile_.defaultX),
                 profile.GetProfileInt(profile_.section, QStringLiteral("POSY"), profile_.defaultY));
    if (point.x() == -1) {
        point = FirstStartPosition();
        PlaceAgainWhenOwnerShows();
    }
    MoveInsideDesktop(*this, point);
}

void FloatingPalette::PlaceAgainWhenOwnerShows() {
    const QWidget *owner = parentWidget();
    QWindow *ownerWindow = owner ? owner->window()->windowHandle() : nullptr;
    if (!ownerWindow || ownerWindow->isExposed() || placeWhenOwnerShows_)
        return;
    placeWhenOwnerShows_ = true;
    ownerWindow->installEventFilter(this);
}

// Expose is also sent when a window stops being exposed, hence the second test. A subclass that
// overrides this filter must pass events on, or the second placement never happens.
bool FloatingPalette::eventFilter(QObject *watched, QEvent *event) {
    if (placeWhenOwnerShows_ && event->type() == QEvent::Expose) {
        auto *ownerWindow = qobject_cast<QWindow *>(watched);
        if (ownerWindow && ownerWindow->isExposed()) {
            placeWhenOwnerShows_ = false;
            ownerWindow->removeEventFilter(this);
            MoveInsideDesktop(*this, FirstStartPosition());
        }
    }
    return CTmHelpDlg::eventFilter(watched, event);
}

// For a view at (100, 200) of 800 x 600 and a framed palette of 300 x 100, BottomLeft starts at
// (100, 700) and TopRight with below 0 at (600, 198).
QPoint FloatingPalette::AtView(const std::optional<QRect> &view, ViewCorner corner, int below) const {
    if (!view)
        return {10, 10};
    const QSize size = FramedSize(*this);
    const bool fromTop = corner != ViewCorner::BottomLeft;
    QRect place(QPoint(corner == ViewCorner::TopRight ? view->x() + view->width() - size.width() : view->x(),
                       fromTop ? view->y() + below - 2 : view->y() + view->height() - size.height()),
                size);
    // Past the palettes already open there, whatever order they opened in: down from a top corner,
    // up from the bottom one. Each step passes one palette for good, so this ends. Palettes still
    // to be placed again do not count.
    const QList<FloatingPalette *> others =
        parentWidget() ? parentWidget()->findChildren<FloatingPalette *>(Qt::FindDirectChildrenOnly)
                       : QList<FloatingPalette *>();
    // A step can land on a palette checked earlier in the list, so passes repeat until one moves
    // nothing.
    for (bool moved = true; moved;) {
        moved = false;
        for (const FloatingPalette *other : others) {
            const QRect taken = other->frameGeometry();
            if (other == this || !other->isVisible() || other->placeWhenOwnerShows_ ||
                !taken.intersects(place))
                continue;
            place.moveTop(fromTop ? taken.y() + taken.height() : taken.y() - size.height());
            moved = true;
        }
    }
    return place.topLeft();
}

void FloatingPalette::showEvent(QShowEvent *event) {
    *openFlag_ = true;
    // Stays set after a hide, so a palette hidden before its destruction still stores its
    // position.
    shown_ = true;
    CTmHelpDlg::showEvent(event);
}

void FloatingPalette::hideEvent(QHideEvent *event) {
    // A spontaneous hide (the main window minimised) leaves the palette open.
    if (!event->spontaneous())
        *openFlag_ = false;
    CTmHelpDlg::hideEvent(event);
}

void FloatingPalette::closeEvent(QCloseEvent *event) {
    // The close box: the user does not want the palette back by itself.
    StorePosition();
    SetWanted(0);
    *openFlag_ = false;
    event->accept();
}

void FloatingPalette::keyPressEvent(QKeyEvent *event) {
    if (IsSwallowedKey(*event)) {
        event->accept();
        return;
    }
    CTmHelpDlg::keyPressEvent(event);
}

} // namespace lacewyn
