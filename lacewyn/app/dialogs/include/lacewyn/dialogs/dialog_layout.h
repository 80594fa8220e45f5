#pragma once
// The layout the option dialogs share: their fields at the left and a column of kit buttons at
// the top right, OK the default.
#include <lacewyn/dialogkit/dialog_buttons.h>

#include <QDialog>

#include <initializer_list>
#include <utility>

class QLayout;

namespace lacewyn {

// OK (the default button) and Cancel, wired to the dialog's accept and reject.
std::pair<CDlgButton *, CDlgButton *> MakeOkCancel(QDialog &dlg);
// Puts the body at the left, taking the spare width, and the buttons stacked at the right.
void PlaceBesideButtons(QDialog &dlg, QLayout *body, std::initializer_list<QPushButton *> buttons);

} // namespace lacewyn
