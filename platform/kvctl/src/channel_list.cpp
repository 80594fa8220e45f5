/*
 * Lets a dialog drive a combo box with CB_ messages, each mapped to a QComboBox call whose outcome
 * goes into the message's result. While a message is handled answering_ is set, so selection
 * changes it causes stay silent. Other index changes reach the parent as CBN_SELCHANGE.
 */
#include <platform/kvctl/kvctl_controls.h>
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>

namespace platform {

using namespace platform::win32;

ChannelList::ChannelList(QWidget *parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!answering_)
            NotifyParent(this, CBN_SELCHANGE);
    });
}

bool ChannelList::event(QEvent *event) {
    if (event->type() != WinMessageEvent::kType)
        return QComboBox::event(event);
    auto *message = static_cast<WinMessageEvent *>(event);
    message->handled = true;
    answering_ = true;
    switch (message->message) {
    case CB_ADDSTRING:
        // Qt selects the first entry added to an empty list; answering_ keeps that change from
        // notifying.
        addItem(QString::fromUtf8(reinterpret_cast<const char *>(message->lParam)));
        message->result = count() - 1;
        break;
    case CB_GETCOUNT:
        message->result = count();
        break;
    case CB_RESETCONTENT:
        clear();
        break;
    case CB_GETCURSEL:
        message->result = currentIndex();
        break;
    case CB_SETCURSEL: {
        const auto index = intptr_t(message->wParam);
        const bool inside = index >= 0 && index < count();
        // With three entries, index 7 clears the selection and answers CB_ERR.
        setCurrentIndex(inside ? int(index) : -1);
        message->result = inside ? index : CB_ERR;
        break;
    }
    default:
        message->handled = false;
        break;
    }
    answering_ = false;
    return true;
}

} // namespace platform
