/*
 * Lets the user choose a kind of stitch from a drop-down list. The member chosen carries the row
 * number both ways: OnInitDialog selects it after filling the list, and OnOK stores the new row
 * before closing, so Cancel leaves it unchanged.
 */
#include <lacewyn/dialogs/stitch_dlg.h>

#include <lacewyn/colourui/picture_combos.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/palettes/palette_texts.h>

#include <QGridLayout>
#include <QLabel>

namespace lacewyn {

// The entries are text ids, and their position here is the row number kept in chosen. Moving an
// entry changes which stitch a given number means.
const std::array<int, 25> StitchKindNameTable = {350, 353, 355, 356, 357, 358, 359, 360, 361,
                                                 346, 347, 349, 352, 364, 366, 367, 368, 369,
                                                 370, 371, 372, 373, 374, 375, 376};

CStitchDlg::CStitchDlg(int templateId, QWidget *parent)
    : CTmHelpDlg(templateId, parent), combo_(new CStitchCmb(this)),
      ok_(new CDlgButton(QStringLiteral("OK"), this)),
      cancel_(new CDlgButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Type of Stitch"));
    combo_->setObjectName(QStringLiteral("1123"));
    ok_->setObjectName(QStringLiteral("1"));
    cancel_->setObjectName(QStringLiteral("2"));
    ok_->setDefault(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Stitch:"), this), 0, 0);
    grid->addWidget(combo_, 0, 1, 1, 2);
    grid->addWidget(ok_, 1, 1);
    grid->addWidget(cancel_, 1, 2);
    // Goes to OnOK and not straight to accept, or the selected row would never reach chosen.
    connect(ok_, &QPushButton::clicked, this, &CStitchDlg::OnOK);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

CStitchDlg::~CStitchDlg() = default;

void CStitchDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    // Clearing first keeps a repeated initialisation from doubling the rows.
    combo_->clear();
    for (int id : StitchKindNameTable)
        // text ids: StitchKindNameTable
        combo_->addItem(PaletteText(id));
    // An owner-drawn fixed combo has one item height, for the field and every item.
    combo_->SetItemHeight(kItemHeight);
    // Works only once the rows exist, since an empty combo box has no row to select.
    combo_->setCurrentIndex(chosen);
}

void CStitchDlg::OnOK() {
    chosen = combo_->currentIndex();
    accept();
}

} // namespace lacewyn
