/*
 * Catches update notice events sent to a window and shows the checker's reply with that window as
 * parent.
 */
#include <lacewyn/startup/update_notice_filter.h>

#include <lacewyn/update/update_checker.h>
#include <lacewyn/update/update_dialog.h>

#include <QEvent>
#include <QWidget>

namespace lacewyn {
namespace {

class UpdateNoticeFilter : public QObject {
public:
    // As a child of the window, the filter is deleted with it, so the reference does not outlive
    // its use.
    explicit UpdateNoticeFilter(QWidget &window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != &window_ || event->type() != UpdateNoticeEventType())
            return false;
        OnUpdateNotice(CUpdateChecker::Instance().Reply(), &window_);
        // Handled here, so the window itself never receives the notice.
        return true;
    }

private:
    QWidget &window_;
};

} // namespace

void WatchUpdateNotices(QWidget &window) {
    window.installEventFilter(new UpdateNoticeFilter(window));
}

} // namespace lacewyn
