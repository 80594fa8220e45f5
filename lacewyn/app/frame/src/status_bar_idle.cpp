/*
 * Application-wide mouse, wheel and key-release events and the command table's updated signal
 * start one zero-interval timer, whose timeout refreshes the status bar's prompt and zoom text
 * once for the whole burst.
 */
#include "status_bar_idle.h"

#include <lacewyn/commands/command_table.h>
#include <lacewyn/dialogkit/status_bar.h>
#include <lacewyn/view/lacewyn40_view.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>

#include <cstdint>

namespace lacewyn {

StatusBarIdle::StatusBarIdle(CTmStatusBar &bar, const CLacewyn40View *view, CommandTable &commands,
                             QObject *parent)
    : QObject(parent), bar_(bar) {
    pass_.setSingleShot(true);
    pass_.setInterval(0);
    connect(&pass_, &QTimer::timeout, this, &StatusBarIdle::Run);
    // A zoom command changes the zoom text with the mouse where it was.
    connect(&commands, &CommandTable::updated, &pass_, qOverload<>(&QTimer::start));
    if (view)
        bar.SetZoomSource([view] { return ViewZoomAt(*view, QCursor::pos()); });
    qApp->installEventFilter(this);
}

void StatusBarIdle::Run() {
    bar_.OnUpdateCmdUI();
    bar_.UpdateZoomText();
}

bool StatusBarIdle::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
        // A pass already waiting will cover this event too, so it is left to run.
        if (!pass_.isActive())
            pass_.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

std::optional<int> ViewZoomAt(const CLacewyn40View &view, QPoint global) {
    const QWidget *client = view.viewport();
    // A point over a hidden view, or over its scroll bars, gives no percentage.
    if (!view.isVisible() || !client->rect().contains(client->mapFromGlobal(global)))
        return std::nullopt;
    int numerator = 0, denominator = 1;
    view.GetZoom(&numerator, &denominator);
    if (denominator <= 0)
        return std::nullopt;
    // The product is formed in 64 bits so that a large numerator cannot overflow; the division
    // cuts off, so 2/3 gives 66.
    return static_cast<int>(int64_t{numerator} * 100 / denominator);
}

} // namespace lacewyn
