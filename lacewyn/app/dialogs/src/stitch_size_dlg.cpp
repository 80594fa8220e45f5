/*
 * Edits the size and margins of a canvas in stitches, shows them in centimetres or inches, and can
 * keep the two sides in proportion. A keystroke in a field reaches OnSize or OnMargin, which
 * update values_, let Follow work out the other side if proportions are kept, and refresh the text
 * line. These handlers do nothing until OnInitDialog has filled the fields. In the control arrays
 * index 0 is horizontal and 1 vertical. On OK, accept reads the fields afresh and checks them
 * before it stores the result.
 */
#include <lacewyn/dialogs/stitch_size_dlg.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogs/dialog_data.h>
#include <lacewyn/dialogs/fabric_count.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lacewyn {
namespace {

constexpr int kStrSizeCentimeters = 124;
constexpr int kStrSizeInches = 126;
constexpr int kStrVertMarginsTooLarge = 143;
constexpr int kStrHorzMarginsTooLarge = 145;
constexpr int kMaxSize = 10000;
constexpr int kMaxMargin = 5000;

// A length in stitches in the chosen units; empty for a fabric count of 0.
QString Length(int stitches, int fabricCount, int units) {
    if (fabricCount == 0)
        return {};
    // The count is in stitches per 100 cm: 200 stitches at 550 give 36.36 cm, or 14.32 inches.
    double length = stitches * 100.0 / fabricCount;
    if (units == kUnitsInches)
        length /= 2.54;
    return QString::number(length, 'f', 2);
}

} // namespace

// The four lengths fill the placeholders in a fixed order: width, height, horizontal margin,
// vertical margin. Each margin uses the fabric count of its own direction. A unit other than
// centimetres or inches gives an empty text.
QString StitchSizeText(const QString &format, const StitchSizeValues &values, int horzMargin,
                       int vertMargin) {
    if (values.units != kUnitsCentimeters && values.units != kUnitsInches)
        return {};
    return FillPlaceholders(
        format, QStringLiteral("%.2f"),
        {Length(values.horz, values.horzRes, values.units), Length(values.vert, values.vertRes, values.units),
         Length(horzMargin, values.horzRes, values.units), Length(vertMargin, values.vertRes, values.units)});
}

// Scales only the part inside the margins, then adds the other side's margins. Size 220 with
// margins of 20 leaves 200; at 400 to 300 that gives 150, and margins of 10 across make 160. The
// division drops any fraction. A result of 0 means there is no answer, because the margins use up
// the size or the proportion is unknown.
long long ProportionalSize(long long size, long long marginsAlong, long long marginsAcross, long long along,
                           long long across) {
    const long long room = size - marginsAlong;
    if (room <= 0 || along == 0)
        return 0;
    // room x across reaches 10^4 x 10^8, beyond 32 bits.
    return room * across / along + marginsAcross;
}

CStitchSizeDlg::CStitchSizeDlg(QWidget *parent) : CStitchSizeDlg(kStitchSizeDlgTemplate, parent) {}

CStitchSizeDlg::CStitchSizeDlg(int templateId, QWidget *parent) : CTmHelpDlg(templateId, parent) {
    setWindowTitle(QStringLiteral("Size of canvas"));
    BuildControls();
}

void CStitchSizeDlg::BuildControls() {
    auto *sizeGroup = new QGroupBox(QStringLiteral("Size"), this);
    auto *marginGroup = new QGroupBox(QStringLiteral("Margins"), this);
    auto *sizeGrid = new QGridLayout(sizeGroup);
    auto *marginGrid = new QGridLayout(marginGroup);
    for (int direction = 0; direction < 2; ++direction) {
        size_[direction] = new QSpinBox(sizeGroup);
        margin_[direction] = new QSpinBox(marginGroup);
        sizeGrid->addWidget(size_[direction], direction, 0);
        marginGrid->addWidget(margin_[direction], direction, 0);
        // Listens to the text and not to the spin box value, so the handlers run on each
        // keystroke. The direction is captured by value, since the loop variable is gone when the
        // signal arrives.
        connect(&SpinEdit(*size_[direction]), &QLineEdit::textChanged, this, [this, direction] {
            if (initialised_)
                OnSize(direction);
        });
        connect(&SpinEdit(*margin_[direction]), &QLineEdit::textChanged, this, [this, direction] {
            if (initialised_)
                OnMargin(direction);
        });
    }
    units_ = new QComboBox(this);
    units_->addItems({QStringLiteral("Centimeters"), QStringLiteral("Inches")});
    proportions_ = new CDlgCheckBtn(QStringLiteral("Correct proportions"), this);
    sizeText_ = new QLabel(this);
    sizeText_->setAlignment(Qt::AlignCenter);
    ok_ = new CDlgButton(QStringLiteral("OK"), this);
    cancel_ = new CDlgButton(QStringLiteral("Cancel"), this);
    ok_->setDefault(true);

    auto *fields = new QVBoxLayout;
    auto *groups = new QHBoxLayout;
    groups->addWidget(sizeGroup);
    groups->addWidget(marginGroup);
    fields->addLayout(groups);
    fields->addWidget(units_);
    fields->addWidget(proportions_);
    fields->addWidget(sizeText_);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumSize(DialogUnits().Size(369, 159));

    // The row number is stored as the unit, so the order of the two items above must match the
    // unit constants.
    connect(units_, &QComboBox::activated, this, [this](int index) {
        values_.units = index;
        if (initialised_)
            WriteSizeText();
    });
    connect(proportions_, &QAbstractButton::clicked, this, [this] {
        if (initialised_)
            OnProportions();
    });
    connect(ok_, &QPushButton::clicked, this, &CStitchSizeDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CStitchSizeDlg::reject);
}

void CStitchSizeDlg::OnInitDialog() {
    // A second call would overwrite what the user has typed since the first one.
    if (initialised_)
        return;
    CTmHelpDlg::OnInitDialog();
    // A new QSpinBox covers only 0 to 99, so the ranges are widened before the values are written.
    // A margin may be 0, a size may not.
    for (int direction = 0; direction < 2; ++direction) {
        margin_[direction]->setRange(0, kMaxMargin);
        size_[direction]->setRange(1, kMaxSize);
    }
    WriteSpinQuietly(*size_[0], values_.horz);
    WriteSpinQuietly(*size_[1], values_.vert);
    WriteSpinQuietly(*margin_[0], values_.left);
    WriteSpinQuietly(*margin_[1], values_.top);
    {
        const QSignalBlocker block(units_);
        units_->setCurrentIndex(values_.units);
    }
    // Keeping proportions needs both numbers of the pair. Without them the box is cleared and
    // disabled.
    const bool pairKnown = values_.propWidth != 0 && values_.propHeight != 0;
    proportions_->SetCheck(pairKnown);
    proportions_->setEnabled(pairKnown);
    for (QSpinBox *margin : margin_)
        margin->setEnabled(values_.hasPicture);
    // Set only after the fields are filled, so filling them does not run the handlers and change
    // values_. The text line is therefore written by hand next.
    initialised_ = true;
    WriteSizeText();
}

// Tests the pair again besides the tick, because Follow would otherwise divide by a missing side.
bool CStitchSizeDlg::KeepsProportions() const {
    return proportions_->GetCheck() && values_.propWidth != 0 && values_.propHeight != 0;
}

// The given direction leads and the other side is recalculated, so each argument swaps with the
// direction. The other field is written quietly: if it sent its signal, OnSize would call Follow
// back and rounding could change the number just typed. A result of 0 leaves the other side as it
// was.
void CStitchSizeDlg::Follow(int direction) {
    const bool horizontal = direction == 0;
    const long long size =
        ProportionalSize(horizontal ? values_.horz : values_.vert,
                         horizontal ? values_.left + values_.right : values_.top + values_.bottom,
                         horizontal ? values_.top + values_.bottom : values_.left + values_.right,
                         horizontal ? values_.propWidth : values_.propHeight,
                         horizontal ? values_.propHeight : values_.propWidth);
    if (size <= 0)
        return;
    // A size beyond the range is shown as it is, for OK to refuse.
    WriteSpinQuietly(*size_[1 - direction], size);
    // Reads back what the field really holds, so values_ follows the field and not the computed
    // number.
    if (const std::optional<int> taken = PeekInt(*size_[1 - direction]))
        (horizontal ? values_.vert : values_.horz) = *taken;
}

void CStitchSizeDlg::OnSize(int direction) {
    if (const std::optional<int> size = PeekInt(*size_[direction])) {
        (direction == 0 ? values_.horz : values_.vert) = *size;
        if (KeepsProportions()) {
            Follow(direction);
        } else {
            // Without the tick, the sizes as typed become the new pair. After typing 300 by 200,
            // ticking the box later keeps 3 to 2.
            values_.propWidth = values_.horz;
            values_.propHeight = values_.vert;
        }
    }
    WriteSizeText();
}

// A changed margin leaves its own direction to be recalculated from the other one. At 400 to 300,
// a height of 160 with 5 at top and bottom leaves 150, which needs a width of 200; raising left
// and right from 10 to 15 moves the total width from 220 to 230.
void CStitchSizeDlg::OnMargin(int direction) {
    const std::optional<int> margin = PeekInt(*margin_[direction]);
    if (margin && KeepsProportions()) {
        if (direction == 0) {
            values_.left = values_.right = *margin;
            Follow(1);
        } else {
            values_.top = values_.bottom = *margin;
            Follow(0);
        }
    }
    // Without proportions the new margin is not stored in values_ yet. WriteSizeText takes it from
    // the field, and accept stores it.
    WriteSizeText();
}

// Ticking the box keeps the width and recalculates the height. Clearing it changes neither.
void CStitchSizeDlg::OnProportions() {
    if (KeepsProportions())
        Follow(0);
    WriteSizeText();
}

void CStitchSizeDlg::WriteSizeText() {
    const std::optional<int> horz = PeekInt(*size_[0]);
    const std::optional<int> vert = PeekInt(*size_[1]);
    const std::optional<int> horzMargin = PeekInt(*margin_[0]);
    const std::optional<int> vertMargin = PeekInt(*margin_[1]);
    // While a field is empty or half typed, the last complete text stays on display.
    if (!horz || !vert || !horzMargin || !vertMargin)
        return;
    // Works on a copy, so showing the numbers in the fields does not change values_.
    StitchSizeValues shown = values_;
    shown.horz = *horz;
    shown.vert = *vert;
    const QString format =
        App().LoadString(values_.units == kUnitsCentimeters ? kStrSizeCentimeters : kStrSizeInches);
    sizeText_->setText(StitchSizeText(format, shown, *horzMargin, *vertMargin));
}

// Stores nothing until all four fields have been read and both margin checks have passed, and each
// failure returns with the dialog still open.
void CStitchSizeDlg::accept() {
    std::array<int, 4> read{};
    // This order must match the names in the structured binding below.
    const std::array<QSpinBox *, 4> fields{size_[0], size_[1], margin_[0], margin_[1]};
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const std::optional<int> value = ExchangeInt(*fields[index]);
        if (!value)
            return;
        read[index] = *value;
    }
    const auto [horz, vert, horzMargin, vertMargin] = read;
    // The margin counts on both sides and at least 2 stitches must remain. A width of 100 passes
    // with a margin of 49, which leaves 2, but not with 50; a width of 99 with 49 leaves 1 and is
    // refused.
    if (horz - 2 * horzMargin <= 1) {
        App().KvMessageBoxId(kStrHorzMarginsTooLarge, MB_OK | MB_ICONEXCLAMATION);
        margin_[0]->setFocus();
        return;
    }
    if (vert - 2 * vertMargin <= 1) {
        App().KvMessageBoxId(kStrVertMarginsTooLarge, MB_OK | MB_ICONEXCLAMATION);
        margin_[1]->setFocus();
        return;
    }
    values_.horz = horz;
    values_.vert = vert;
    // One field serves both sides, so the stored left and right margins are equal, as are top and
    // bottom.
    values_.left = values_.right = horzMargin;
    values_.top = values_.bottom = vertMargin;
    CTmHelpDlg::accept();
}

} // namespace lacewyn
