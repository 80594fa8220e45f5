/*
 * Gives dialogs their shared OK and Cancel buttons and a frame with the content on the left and a
 * button column on the right.
 */
#include <lacewyn/dialogs/dialog_layout.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lacewyn {

std::pair<CDlgButton *, CDlgButton *> MakeOkCancel(QDialog &dlg) {
    auto *ok = new CDlgButton(QStringLiteral("OK"), &dlg);
    auto *cancel = new CDlgButton(QStringLiteral("Cancel"), &dlg);
    ok->setDefault(true);
    // accept and reject are virtual, so the dialog's own overrides run.
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    return {ok, cancel};
}

// The dialog must not have a layout yet, since this one installs itself. The body takes the spare
// width, and the stretch keeps the buttons at the top.
void PlaceBesideButtons(QDialog &dlg, QLayout *body, std::initializer_list<QPushButton *> buttons) {
    auto *column = new QVBoxLayout;
    for (QPushButton *button : buttons)
        column->addWidget(button);
    column->addStretch();
    auto *layout = new QHBoxLayout(&dlg);
    layout->addLayout(body, 1);
    layout->addLayout(column);
}

} // namespace lacewyn
