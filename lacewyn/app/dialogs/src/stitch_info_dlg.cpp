/*
 * Shows which flosses one stitch cell uses and where the cell lies, in stitches and in the
 * preferred unit. SetCell must run before OnInitDialog, which decodes the stored bytes and fills
 * the labels. The labels are kept in labels_ under their control ids, and Text reads them back by
 * the same ids.
 */
#include <lacewyn/dialogs/preferred_units.h>
#include <lacewyn/dialogs/stitch_info_dlg.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/palettes/palette_texts.h>

#include <QGridLayout>
#include <QLabel>

namespace lacewyn {

namespace {

// These numbers are the keys of labels_ and also become the labels' object names.
enum Control {
    kHorizontalStitches = 1154,
    kHorizontalUnit = 1158,
    kHorizontalLabel = 1161,
    kVerticalStitches = 1146,
    kVerticalUnit = 1148,
    kVerticalLabel = 1151,
    kStitchText = 1166,
    kHiddenStatic = 1168,
};

// Quarter lines in the order left top, right top, left bottom, right bottom.
constexpr std::array kQuarterTexts{104, 108, 112, 116};

// Rounds to two decimals, so 12.349 shows as "12.35". A fabric count of 0 or a unit without
// conversion leaves the text blank.
QString UnitValue(std::optional<double> centimetres, int units) {
    const std::optional<double> value = centimetres ? InPreferredUnit(*centimetres, units) : std::nullopt;
    return value ? QString::asprintf("%.2f", *value) : QString();
}

} // namespace

CStitchInfoDlg::CStitchInfoDlg(QWidget *parent)
    : CTmHelpDlg(kTemplateId, parent), ok_(new CDlgButton(QStringLiteral("OK"), this)) {
    setWindowTitle(QStringLiteral("Stitch Info"));
    auto *grid = new QGridLayout(this);
    // Creates a label owned by the dialog, registers it under its id and places it in the grid, so
    // the id must be added before labels_ is used for it.
    auto add = [&](int id, int gridRow, int gridColumn, const QString &text = {}) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::number(id));
        labels_[id] = label;
        grid->addWidget(label, gridRow, gridColumn);
    };
    grid->addWidget(new QLabel(QStringLiteral("Horizontal position:"), this), 0, 0);
    add(kHorizontalStitches, 0, 1);
    add(kHorizontalUnit, 0, 2);
    add(kHorizontalLabel, 0, 3, QStringLiteral("Centimeters"));
    grid->addWidget(new QLabel(QStringLiteral("Vertical position:"), this), 1, 0);
    add(kVerticalStitches, 1, 1);
    add(kVerticalUnit, 1, 2);
    add(kVerticalLabel, 1, 3);
    add(kStitchText, 2, 0, QStringLiteral("No stitch at this position"));
    // Adding a widget to the layout again moves it. The line now spans all four columns instead of
    // sitting in the first.
    grid->addWidget(labels_[kStitchText], 2, 0, 1, 4);
    add(kHiddenStatic, 3, 0);
    labels_[kHiddenStatic]->hide();
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    grid->addWidget(ok_, 4, 3);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

CStitchInfoDlg::~CStitchInfoDlg() = default;

// Each group of three bytes is stored in reverse, so cell[0], the floss index, comes from bytes[2]
// and cell[1], the kind byte, from bytes[1]. The parameters are copied too, because the floss list
// and the fabric counts are needed later.
void CStitchInfoDlg::SetCell(const StitchInfo &info, const CStitchParams &source) {
    params = source;
    column = info.column;
    row = info.row;
    cell = {info.bytes[2], info.bytes[1], info.bytes[0]};
    second = {info.bytes[5], info.bytes[4], info.bytes[3]};
}

// An id without a label gives an empty string.
QString CStitchInfoDlg::Text(int id) const {
    const auto found = labels_.find(id);
    return found != labels_.end() ? found->second->text() : QString();
}

QString CStitchInfoDlg::FlossText(int flossIndex) const {
    // A cell naming a floss the list does not hold shows a mark, not memory past the list.
    if (flossIndex < 0 || flossIndex >= params.FlossCount())
        return QStringLiteral("?");
    return FormatFloss(QStringLiteral("%d, %s, %s"), FlossAt(params.flosses, flossIndex),
                       FlossFields::NumberNameBrand);
}

// Writes one line for each quarter the kind covers. The first quarter takes its floss from
// cell[0], the other three from second. With only the first and last covered, the lines use
// cell[0] with text 104 and second[2] with text 116.
QString CStitchInfoDlg::QuarterLines(int kind) const {
    if (kind >= kStitchKindCount)
        return QStringLiteral("?");
    int covered[4] = {0, 0, 0, 0};
    GetStitchKindQuarters(kind, covered);
    const std::array<int, 4> flosses{cell[0], second[0], second[1], second[2]};
    QString text;
    for (size_t quarter = 0; quarter < 4; ++quarter) {
        if (!covered[quarter])
            continue;
        const int floss = flosses[quarter];
        // The same guard as in FlossText, for each quarter: an index past the list gives a "?"
        // line and the remaining quarters are still written.
        text += floss < params.FlossCount()
                    ? FormatFloss(PaletteText(kQuarterTexts[quarter]), FlossAt(params.flosses, floss),
                                  FlossFields::NumberNameBrand)
                    : QStringLiteral("?\n");
    }
    return text;
}

void CStitchInfoDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    const int kindByte = cell[1];
    // For an empty cell the label keeps the "No stitch" text from the constructor.
    if (!(kindByte & kEmptyBit)) {
        // The lowest bit is not part of the kind. A byte of 28 gives kind 14, shown as one floss,
        // while 30 gives kind 15, shown by quarters.
        const int kind = kindByte >> 1;
        labels_[kStitchText]->setText(kind <= 14 ? FlossText(cell[0]) : QuarterLines(kind));
    }
    // Flips the row to count from the opposite edge, starting at 0: on a canvas 100 high, row 0
    // becomes 99 and row 99 becomes 0.
    const int fromTop = params.canvasHeight - row - 1;
    labels_[kHorizontalStitches]->setText(QString::number(column));
    labels_[kVerticalStitches]->setText(QString::number(fromTop));

    const int units = App().Options().prefUnits;
    labels_[kHorizontalLabel]->setText(PreferredUnitLabel(units));
    labels_[kVerticalLabel]->setText(PreferredUnitLabel(units));
    // Columns are measured with the across count and rows with the down count, as the two may
    // differ.
    labels_[kHorizontalUnit]->setText(UnitValue(StitchesToCentimetres(column, params.fabricAcross), units));
    labels_[kVerticalUnit]->setText(UnitValue(StitchesToCentimetres(fromTop, params.fabricDown), units));
}

} // namespace lacewyn
