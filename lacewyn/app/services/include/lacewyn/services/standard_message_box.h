#pragma once
// The framework's standard message box: MB_* styles in, ID* answers out.
#include <QString>

class QWidget;

namespace lacewyn {

// Shows text modally with the button set of style bits 0-3 and the icon of bits 4-7, titled
// title, and answers the ID* value of the button pressed (Esc answers the set's cancel).
int ShowStandardMessageBox(const QString &text, unsigned style, const QString &title,
                           QWidget *parent = nullptr);

} // namespace lacewyn
