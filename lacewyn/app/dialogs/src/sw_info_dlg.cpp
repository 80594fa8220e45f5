/*
 * Builds the dialog that shows a chart's size, floss brands and colour count. The constructor lays
 * out empty value labels, each named with its control id written as a decimal string. OnInitDialog
 * later finds them by that name and fills them from info, and Text reads them back with the same
 * key. The caller therefore has to fill info before OnInitDialog runs.
 */
#include <lacewyn/dialogs/sw_info_dlg.h>

#include <lacewyn/dialogkit/dialog_buttons.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace lacewyn {

namespace {

// The values double as object names, so they must stay distinct: findChild would stop at one match
// and leave the other label empty.
enum Control {
    kHorizontalLabel = 1161,
    kVerticalLabel = 1151,
    kHorizontalUnit = 1194,
    kVerticalUnit = 1196,
    kHorizontalStitches = 1188,
    kVerticalStitches = 1192,
    kUsedColors = 1202,
    kBrandCombo = 1218,
};

} // namespace

// A missing value becomes an empty string, not "0". Six significant digits are kept, so 2.5 gives
// "2.5" and 12.34567 gives "12.3457".
QString DialogFloat(std::optional<double> value) {
    return value ? QString::number(*value, 'g', 6) : QString();
}

CSWInfoDlg::CSWInfoDlg(QWidget *parent)
    : CTmHelpDlg(kTemplateId, parent), brands_(new QComboBox(this)),
      ok_(new CDlgButton(QStringLiteral("OK"), this)) {
    setWindowTitle(QStringLiteral("Stitchwork info"));
    auto *grid = new QGridLayout(this);
    auto value = [&](int id, int gridRow, int gridColumn) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::number(id));
        grid->addWidget(label, gridRow, gridColumn);
    };
    grid->addWidget(new QLabel(QStringLiteral("Horizontal size:"), this), 0, 0);
    value(kHorizontalStitches, 0, 1);
    value(kHorizontalUnit, 0, 2);
    value(kHorizontalLabel, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Vertical size:"), this), 1, 0);
    value(kVerticalStitches, 1, 1);
    value(kVerticalUnit, 1, 2);
    value(kVerticalLabel, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Floss brands:"), this), 2, 0);
    brands_->setObjectName(QString::number(kBrandCombo));
    grid->addWidget(brands_, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Number of used colors:"), this), 3, 0);
    value(kUsedColors, 3, 1);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    grid->addWidget(ok_, 4, 3);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

CSWInfoDlg::~CSWInfoDlg() = default;

// The search covers labels only, so kBrandCombo gives an empty string just as an unknown id does.
QString CSWInfoDlg::Text(int id) const {
    const auto *label = findChild<QLabel *>(QString::number(id));
    return label ? label->text() : QString();
}

void CSWInfoDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    auto set = [this](int id, const QString &text) {
        // The result is used without a check, so every id passed here needs a label made in the
        // constructor.
        findChild<QLabel *>(QString::number(id))->setText(text);
    };
    set(kHorizontalLabel, info.unitLabel);
    set(kVerticalLabel, info.unitLabel);
    set(kHorizontalUnit, DialogFloat(info.unitWidth));
    set(kVerticalUnit, DialogFloat(info.unitHeight));
    set(kHorizontalStitches, QString::number(info.width));
    set(kVerticalStitches, QString::number(info.height));
    set(kUsedColors, QString::number(info.usedColors));
    // Clearing first keeps a second initialisation from listing the brands twice.
    brands_->clear();
    brands_->addItems(info.brands);
    brands_->setCurrentIndex(info.brands.isEmpty() ? -1 : 0);
}

} // namespace lacewyn
