#include <lacewyn/dialogs/colors_cor_dlg.h>

#include <lacewyn/dialogs/dialog_data.h>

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
    ok_ = new CDlgButton(QStringLiteral("OK"), this);
    cancel_ = new CDlgButton(QStringLiteral("Cancel"), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &CColorsCorDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CColorsCorDlg::reject);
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
