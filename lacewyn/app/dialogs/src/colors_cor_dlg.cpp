/*
 * Asks for a whole-number brightness factor from 0 to kMaxFactor. The factor member carries the
 * value both ways: OnInitDialog shows it, and accept replaces it once the field holds a valid
 * number.
 */
#include <lacewyn/dialogs/colors_cor_dlg.h>

#include <lacewyn/dialogs/dialog_data.h>
#include <lacewyn/dialogs/dialog_layout.h>

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace lacewyn {
namespace {

constexpr int kMaxFactor = 10000;

} // namespace

CColorsCorDlg::CColorsCorDlg(QWidget *parent) : CTmHelpDlg(kColorsCorDlgTemplate, parent) {
    setWindowTitle(QStringLiteral("Color correction"));
    spin_ = new QSpinBox(this);
    std::tie(ok_, cancel_) = MakeOkCancel(*this);
    auto *label = new QLabel(QStringLiteral("Brightness fa&ctor:"), this);
    label->setBuddy(spin_);
    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(spin_, 0, 1);
    grid->addWidget(ok_, 1, 0);
    grid->addWidget(cancel_, 1, 1);
}

CColorsCorDlg::~CColorsCorDlg() = default;

void CColorsCorDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    // The range goes first, because a spin box starts with a maximum of 99 and setValue would
    // clamp a larger factor.
    spin_->setRange(0, kMaxFactor);
    WriteSpinQuietly(*spin_, factor);
}

void CColorsCorDlg::accept() {
    const std::optional<int> value = ExchangeInt(*spin_);
    if (!value)
        return;
    factor = *value;
    CTmHelpDlg::accept();
}

} // namespace lacewyn
