// "Print to file": the pixel size and resolution of a picture of the chart or the colour key.
#include <lacewyn/render/dialogs/print_dialogs.h>

#include <lacewyn/render/dialogs/print_dialog_math.h>

#include <lacewyn/render/dialogs/range_message.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lacewyn {

using namespace print;

namespace {

template <typename Widget> Widget *Named(Widget *widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// Multiplies in 64 bits before dividing, so large sizes do not overflow midway, and drops any
// fraction. An 800 pixel width with a 100 by 150 chart gives 150 * 800 / 100 = 1200 high. A zero
// denominator, as from an empty chart, returns the value unscaled.
int Scaled(int64_t value, int64_t numerator, int64_t denominator) {
    return denominator == 0 ? static_cast<int>(value) : static_cast<int>(numerator * value / denominator);
}

} // namespace

CPrintToFile::CPrintToFile(QWidget *parent) : CTmHelpDlg(214, parent) {
    setWindowTitle(QStringLiteral("Print to file"));
    auto *layout = new QVBoxLayout(this);
    auto *size = new QGroupBox(QStringLiteral("Size"), this);
    auto *sizeForm = new QFormLayout(size);
    horizontal_ = Named(new QLineEdit(size), 1215);
    vertical_ = Named(new QLineEdit(size), 1216);
    proportions_ = Named(new QCheckBox(QStringLiteral("Correct &proportions"), size), 1213);
    sizeForm->addRow(QStringLiteral("&Horizontal:"), horizontal_);
    sizeForm->addRow(QStringLiteral("&Vertical:"), vertical_);
    sizeForm->addRow(proportions_);
    layout->addWidget(size);
    auto *unitsBox = new QGroupBox(QStringLiteral("Units"), this);
    auto *unitsRow = new QHBoxLayout(unitsBox);
    const char *unitTexts[] = {"In", "Cm", "Pixels"};
    // The loop index doubles as the FileUnits value, so the order of unitTexts must match that
    // enum.
    for (int unit = 0; unit < 3; ++unit) {
        unitButtons_[unit] =
            Named(new QPushButton(QString::fromLatin1(unitTexts[unit]), unitsBox), 1209 + unit);
        unitButtons_[unit]->setCheckable(true);
        unitsRow->addWidget(unitButtons_[unit]);
        connect(unitButtons_[unit], &QPushButton::clicked, this, [this, unit] { OnUnit(unit); });
    }
    layout->addWidget(unitsBox);
    resolution_ = Named(new QComboBox(this), 1217);
    resolution_->setEditable(true);
    for (const char *dpi : {"100", "200", "300", "600", "1200", "2400", "4800"})
        resolution_->addItem(QString::fromLatin1(dpi));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Resolution (Dots per inch):"), resolution_);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // textEdited reports typing but not setText. The handlers can therefore rewrite the opposite
    // field without triggering each other.
    connect(horizontal_, &QLineEdit::textEdited, this, [this] { OnSizeEdited(Focus::Horizontal); });
    connect(vertical_, &QLineEdit::textEdited, this, [this] { OnSizeEdited(Focus::Vertical); });
    // Connected after the list is filled, so text changes during filling cannot overwrite the
    // resolution. Unlike textEdited, this signal also fires when code changes the text, as
    // OnInitDialog does.
    connect(resolution_, &QComboBox::editTextChanged, this, &CPrintToFile::OnResolutionText);
    connect(proportions_, &QCheckBox::clicked, this, [this] {
        correctProportions = proportions_->isChecked();
        ApplyKeyOrProportions(Focus::None);
    });
}

void CPrintToFile::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    resolution_->setEditText(QString::asprintf("%d", resolution));
    proportions_->setChecked(correctProportions);
    // Key sizes are computed, so their fields only display them and the proportions box has no
    // use.
    if (keyMode) {
        horizontal_->setEnabled(false);
        vertical_->setEnabled(false);
        proportions_->hide();
    }
    ApplyKeyOrProportions(Focus::None);
    for (int unit = 0; unit < 3; ++unit)
        unitButtons_[unit]->setChecked(unit == units);
}

void CPrintToFile::ShowSizes() {
    // Without a resolution there is no conversion to inches or centimetres, so the last texts stay
    // until a usable number is typed.
    if (resolution == 0)
        return;
    horizontal_->setText(PixelsToSizeText(horizontalSize, units, resolution));
    vertical_->setText(PixelsToSizeText(verticalSize, units, resolution));
}

// Brings the sizes back into agreement after a change. focus names the field being typed in, and
// None means the change came from elsewhere, so both texts may be rewritten.
void CPrintToFile::ApplyKeyOrProportions(Focus focus) {
    if (keyMode) {
        const QSize key = KeyPictureSize(resolution, keyRows);
        horizontalSize = key.width();
        verticalSize = key.height();
        ShowSizes();
        return;
    }
    if (!correctProportions) {
        if (focus == Focus::None)
            ShowSizes();
        return;
    }
    // Only the opposite field is rewritten; replacing the text under the cursor would disturb
    // half-typed input such as "3.".
    if (focus == Focus::Horizontal) {
        verticalSize = Scaled(horizontalSize, chartHeight, chartWidth);
        if (resolution != 0)
            vertical_->setText(PixelsToSizeText(verticalSize, units, resolution));
    } else if (focus == Focus::Vertical) {
        horizontalSize = Scaled(verticalSize, chartWidth, chartHeight);
        if (resolution != 0)
            horizontal_->setText(PixelsToSizeText(horizontalSize, units, resolution));
    } else {
        // With no field leading, the larger side is kept and the other follows: 600 by 800 with a
        // square chart becomes 800 by 800.
        if (horizontalSize <= verticalSize)
            horizontalSize = Scaled(verticalSize, chartWidth, chartHeight);
        else
            verticalSize = Scaled(horizontalSize, chartHeight, chartWidth);
        ShowSizes();
    }
}

void CPrintToFile::OnSizeEdited(Focus focus) {
    if (resolution == 0)
        return;
    QLineEdit *field = focus == Focus::Horizontal ? horizontal_ : vertical_;
    const auto pixels = SizeTextToPixels(field->text(), units, resolution);
    // An empty or unfinished number leaves both sizes as they were.
    if (!pixels)
        return;
    (focus == Focus::Horizontal ? horizontalSize : verticalSize) = *pixels;
    ApplyKeyOrProportions(focus);
}

void CPrintToFile::OnUnit(int unit) {
    if (unitButtons_[unit]->isChecked()) {
        for (int other = 0; other < 3; ++other)
            unitButtons_[other]->setChecked(other == unit);
        units = unit;
    }
    // The pixel sizes do not change, only their texts: 2400 pixels at 300 dpi read 8.00 in inches
    // and 20.32 in centimetres.
    ShowSizes();
}

void CPrintToFile::OnResolutionText(const QString &text) {
    resolution = ResolutionFromText(text);
    if (resolution == 0)
        return;
    // The key has a fixed size on paper, so its pixels are recomputed. A chart picture keeps its
    // pixels and only its texts change: 2400 pixels go from 8.00 to 4.00 inches when 300 dpi
    // becomes 600.
    if (keyMode)
        ApplyKeyOrProportions(Focus::None);
    else
        ShowSizes();
}

void CPrintToFile::accept() {
    if (resolution == 0) {
        // Called for its message and focus alone: a resolution of 0 means the text is 0 or no
        // number, which this range refuses.
        CheckedInteger(resolution_->lineEdit(), 1, 4800);
        return;
    }
    // The fields are read once more, so the visible texts decide the final size; text that is no
    // number keeps the last pixel size. In key mode the value read here is replaced just below.
    if (const auto h = SizeTextToPixels(horizontal_->text(), units, resolution))
        horizontalSize = *h;
    if (keyMode) {
        ApplyKeyOrProportions(Focus::None);
    } else if (const auto v = SizeTextToPixels(vertical_->text(), units, resolution)) {
        verticalSize = *v;
    }
    // A picture side outside what an image can hold is refused before anything is drawn.
    for (auto [size, field] : {std::pair{horizontalSize, horizontal_}, std::pair{verticalSize, vertical_}}) {
        if (size < 1 || size > kMaxPictureSide) {
            // The field may show inches or centimetres while the limit is in pixels, so a
            // temporary field holding the pixel count is checked instead. The focus set on it is
            // of no use, hence the separate call for the real field, skipped when key mode has
            // disabled it.
            QLineEdit probe(QString::number(size));
            CheckedInteger(&probe, 1, kMaxPictureSide);
            if (field->isEnabled())
                field->setFocus();
            return;
        }
    }
    correctProportions = proportions_->isChecked();
    QDialog::accept();
}

} // namespace lacewyn
