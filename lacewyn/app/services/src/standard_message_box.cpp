/*
 * Shows a Qt message box for a Windows-style flag word and answers with the matching Windows
 * button id. One list of button pairs serves both ways: it fills the box, and after the box closes
 * it turns the pressed Qt button back into an id.
 */
#include <lacewyn/services/standard_message_box.h>

#include <lacewyn/appcontext.h>

#include <QMessageBox>

#include <utility>
#include <vector>

namespace lacewyn {
namespace {

using Button = std::pair<QMessageBox::StandardButton, int>;

// The order matters, as the first pair becomes the default button. An unknown set gets a lone OK,
// so the list is not empty.
std::vector<Button> ButtonsOf(unsigned set) {
    switch (set) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(unsigned icon) {
    switch (icon) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int ShowStandardMessageBox(const QString &text, unsigned style, const QString &title, QWidget *parent) {
    // With the Win32 values MB_YESNO | MB_ICONQUESTION is 0x24: 0x20 selects the icon and 0x04 the
    // buttons.
    QMessageBox box(IconOf(style & 0xF0), title, text, QMessageBox::NoButton, parent);
    const std::vector<Button> buttons = ButtonsOf(style & 0x0F);
    for (const auto &[button, id] : buttons)
        box.addButton(button);
    box.setDefaultButton(buttons.front().first);
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const auto &[button, id] : buttons)
        if (button == pressed)
            return id;
    // Reached when the box closed without a listed button: a lone button counts as pressed, and a
    // larger set answers IDCANCEL even if it offers no Cancel.
    return buttons.size() == 1 ? buttons.front().second : IDCANCEL;
}

} // namespace lacewyn
