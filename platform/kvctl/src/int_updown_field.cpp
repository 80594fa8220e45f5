/*
 * A number field that holds free text and leaves range checks on typed input to the dialog,
 * limiting only its own arrow steps to lowest_ and highest_. The dialog reads and writes it by
 * message, and every text change, typed or written, sends EN_CHANGE. Number is the shared reading
 * of the text that stepping, arrow state and KVM_SETPOS rely on.
 */
#include <platform/kvctl/kvctl_controls.h>
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>

#include <QLineEdit>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

using namespace platform::win32;

IntUpDownField::IntUpDownField(const QString &text, QWidget *parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(UpDownArrows);
    // Set before the connection below, so the initial text sends no EN_CHANGE.
    lineEdit()->setText(text);
    setAccelerated(true);
    // Programmatic changes notify too: a dialog that writes a clamped value back expects it.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { NotifyParent(this, EN_CHANGE); });
}

std::optional<int> IntUpDownField::Number() const {
    bool ok = false;
    const int value = text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void IntUpDownField::stepBy(int steps) {
    const int from = Number().value_or(lowest_);
    // The sum is taken in 64 bits so it cannot overflow, then limited to the range. With range
    // 2-9, "40" stepped by -1 gives 39 and ends at 9.
    const int to =
        std::clamp(int(std::clamp<int64_t>(int64_t(from) + steps, INT32_MIN, INT32_MAX)), lowest_, highest_);
    lineEdit()->setText(QString::number(to));
}

// Accepting everything lets partial or out-of-range text stand while the user types.
QValidator::State IntUpDownField::validate(QString &, int &) const {
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled IntUpDownField::stepEnabled() const {
    const std::optional<int> value = Number();
    if (isReadOnly() || !value)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (*value < highest_)
        enabled |= StepUpEnabled;
    if (*value > lowest_)
        enabled |= StepDownEnabled;
    return enabled;
}

void IntUpDownField::focusOutEvent(QFocusEvent *event) {
    QAbstractSpinBox::focusOutEvent(event);
    NotifyParent(this, EN_KILLFOCUS);
}

bool IntUpDownField::event(QEvent *event) {
    if (event->type() != WinMessageEvent::kType)
        return QAbstractSpinBox::event(event);
    auto *message = static_cast<WinMessageEvent *>(event);
    message->handled = true;
    switch (message->message) {
    case KVM_SETRANGE:
        lowest_ = int(message->wParam);
        highest_ = int(message->lParam);
        // std::clamp in stepBy needs the lower bound first, so reversed bounds are swapped. The
        // present text is not adjusted.
        if (highest_ < lowest_)
            std::swap(lowest_, highest_);
        update();
        message->result = 1;
        break;
    case KVM_SETPOS:
        // Rewriting an equal value would turn "007" into "7" and send EN_CHANGE. Text that is no
        // number is always replaced.
        if (Number() != int(message->lParam))
            lineEdit()->setText(QString::number(int(message->lParam)));
        message->result = 1;
        break;
    case WM_SETTEXT:
        lineEdit()->setText(QString::fromUtf8(reinterpret_cast<const char *>(message->lParam)));
        message->result = 1;
        break;
    case WM_GETTEXTLENGTH:
        message->result = text().toUtf8().size();
        break;
    case WM_GETTEXT: {
        const QByteArray utf8 = text().toUtf8();
        auto *buffer = reinterpret_cast<char *>(message->lParam);
        const size_t room = message->wParam;
        if (!buffer || room == 0)
            break;
        // One byte is kept for the terminator: room 4 and text "12345" copy "123" and answer 3.
        // Room 0 has left above, as room - 1 would wrap.
        const size_t length = std::min(size_t(utf8.size()), room - 1);
        std::memcpy(buffer, utf8.constData(), length);
        buffer[length] = '\0';
        message->result = intptr_t(length);
        break;
    }
    default:
        message->handled = false;
        break;
    }
    return true;
}

} // namespace platform
