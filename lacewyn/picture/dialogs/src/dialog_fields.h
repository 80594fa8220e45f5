#pragma once
// Building blocks of the adjustment dialogs' layouts.
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/skin.h>

namespace lacewyn {

// A spin box with its id and range, added to the form under its label.
inline QSpinBox *AddSpin(QFormLayout &form, const QString &label, int id, int low, int high, int value) {
    auto *spin = new QSpinBox;
    spin->setRange(low, high);
    spin->setValue(value);
    SetControlId(spin, id);
    form.addRow(label, spin);
    return spin;
}

// The kit's OK (1) and Cancel (2) buttons wired to the dialog.
inline void AddOkCancel(QDialog &dialog, QFormLayout &form) {
    auto *buttons = new QDialogButtonBox;
    auto *ok = new CDlgButton(QStringLiteral("OK"));
    auto *cancel = new CDlgButton(QStringLiteral("Cancel"));
    SetControlId(ok, 1);
    SetControlId(cancel, 2);
    ok->setDefault(true);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form.addRow(buttons);
}

} // namespace lacewyn
