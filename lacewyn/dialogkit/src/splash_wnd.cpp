/*
 * Shows a splash picture and takes it down after a set time or at the first key or mouse press.
 * ShowSplashScreen works only after EnableSplashScreen(true) and while no splash is up. The window
 * filters the whole application's events to notice input, and both that filter and the timer end
 * in HideSplashScreen. g_instance marks the splash that is up and is shared by all these steps.
 */
#include <lacewyn/dialogkit/splash_wnd.h>

#include <lacewyn/dialogkit/skin.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

namespace lacewyn {
namespace {

bool g_enabled = false;
CSplashWnd *g_instance = nullptr;

bool EndsSplash(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    // Presses on a window's title bar or frame arrive as this type, not as MouseButtonPress.
    case QEvent::NonClientAreaMouseButtonPress:
        return true;
    default:
        return false;
    }
}

} // namespace

CSplashWnd::CSplashWnd(QPixmap picture, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(std::move(picture)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // An opaque picture covers the whole window: no background fill under it.
    setAttribute(Qt::WA_OpaquePaintEvent, !picture_.hasAlphaChannel());
    setFixedSize(picture_.size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    timerId_ = startTimer(kSplashMilliseconds);
    qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd() {
    // Covers a splash destroyed without HideSplashScreen, for example along with its parent. The
    // comparison keeps an old window, deleted late, from clearing the pointer to a newer one.
    if (g_instance == this)
        g_instance = nullptr;
}

void CSplashWnd::EnableSplashScreen(bool enable) {
    g_enabled = enable;
}

bool CSplashWnd::ShowSplashScreen(QWidget *parent) {
    if (!g_enabled || g_instance)
        return false;
    QPixmap picture = LoadSkin(kSplashBitmapId);
    if (picture.isNull())
        return false;
    g_instance = new CSplashWnd(std::move(picture), parent);
    g_instance->show();
    // show() only schedules painting; this draws the picture now, even if the event loop does not
    // run for a while.
    g_instance->repaint();
    return true;
}

void CSplashWnd::HideSplashScreen() {
    CSplashWnd *splash = g_instance;
    if (!splash)
        return;
    // Cleared before closing, so a call arriving during close() returns at once.
    g_instance = nullptr;
    // The object lives on until the event loop deletes it, and must not go on filtering events
    // meanwhile.
    qApp->removeEventFilter(splash);
    splash->killTimer(splash->timerId_);
    QWidget *owner = splash->parentWidget();
    splash->close(); // deletes it once control returns to the event loop
    if (owner)
        owner->update();
}

CSplashWnd *CSplashWnd::Instance() {
    return g_instance;
}

bool CSplashWnd::eventFilter(QObject *watched, QEvent *event) {
    if (g_instance == this && EndsSplash(event->type())) {
        HideSplashScreen();
        // The key or click that ends the splash is consumed and does not reach the widget it was
        // meant for.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CSplashWnd::paintEvent(QPaintEvent *) {
    QPainter(this).drawPixmap(0, 0, picture_);
}

void CSplashWnd::timerEvent(QTimerEvent *event) {
    if (event->timerId() == timerId_)
        HideSplashScreen();
    else
        QWidget::timerEvent(event);
}

} // namespace lacewyn
