/*
 * Builds the forms for rotation, resizing and colour reduction, whose values are read through the
 * getters after the dialog closes. The rotation form records its direction only on OK. In the
 * resize form the two sides drive each other while the aspect box is checked, both calculated from
 * the starting size, with a flag that stops one update from triggering the other.
 */
#include <algorithm>

#include <QCheckBox>
#include <QRadioButton>

#include <lacewyn/appcontext.h>

#include "dialog_fields.h"
#include "lacewyn/picture/dialogs/adjust_dialogs.h"

namespace lacewyn {

namespace {
constexpr int kMinSide = 2;
constexpr int kMaxSide = 100000;

// other × to / from in 64 bits, kept to the dialog's range.
int Proportional(int value, int to, int from) {
    if (from <= 0)
        return value;
    // Widening first matters because 100000 × 100000 does not fit in 32 bits. The division
    // truncates: a 4000 × 3000 picture set to width 1000 gets height 750, and a 100 × 33 one set
    // to width 50 gets 16.
    const long long scaled = static_cast<long long>(value) * to / from;
    return static_cast<int>(std::clamp<long long>(scaled, kMinSide, kMaxSide));
}
} // namespace

CRotateDlg::CRotateDlg(bool layerMode, QWidget *parent) : CTmHelpDlg(225, parent) {
    setWindowTitle(layerMode ? App().LoadString(156) : QStringLiteral("Rotate picture"));
    auto *form = new QFormLayout(this);
    angle_ = AddSpin(*form, QStringLiteral("Angle (degrees): "), 1112, 0, 360, 0);
    right_ = new QRadioButton(QStringLiteral("Right"));
    left_ = new QRadioButton(QStringLiteral("Left"));
    SetControlId(right_, 1001);
    SetControlId(left_, 1003);
    right_->setChecked(true);
    form->addRow(right_);
    form->addRow(left_);
    AddOkCancel(*this, *form);
}

int CRotateDlg::Angle() const {
    return angle_->value();
}

int CRotateDlg::ClockwiseAngle() const {
    // Left 90 gives 270. Left 0 gives 360, a full turn, so callers must accept 360 as well as 0.
    return direction_ == Left ? 360 - Angle() : Angle();
}

void CRotateDlg::accept() {
    // The direction is taken here, so before OK GetDirection and ClockwiseAngle answer as for
    // Right, whichever button is checked.
    direction_ = left_->isChecked() ? Left : Right;
    CTmHelpDlg::accept();
}

CResizeDlg::CResizeDlg(int width, int height, bool layerMode, QWidget *parent)
    : CTmHelpDlg(185, parent), startWidth_(width), startHeight_(height) {
    setWindowTitle(layerMode ? App().LoadString(158) : QStringLiteral("Resize"));
    auto *form = new QFormLayout(this);
    // The box limits what it shows, but the ratio uses the true starting size: a side of 1 appears
    // as 2 while startWidth_ stays 1.
    width_ = AddSpin(*form, layerMode ? App().LoadString(184) : QStringLiteral("New &width (pels):"), 1018,
                     kMinSide, kMaxSide, width);
    height_ = AddSpin(*form, layerMode ? App().LoadString(185) : QStringLiteral("New &height (pels):"), 1021,
                      kMinSide, kMaxSide, height);
    keepAspect_ = new QCheckBox(QStringLiteral("Keep &aspect ratio"));
    SetControlId(keepAspect_, 1053);
    keepAspect_->setChecked(true);
    form->addRow(keepAspect_);
    AddOkCancel(*this, *form);
    // The slots read both boxes and the check box, so they are connected only once all three exist
    // and hold their starting values.
    connect(width_, &QSpinBox::valueChanged, this, &CResizeDlg::WidthEdited);
    connect(height_, &QSpinBox::valueChanged, this, &CResizeDlg::HeightEdited);
    // Switching the ratio back on keeps the width and recalculates the height, even if the height
    // was edited last.
    connect(keepAspect_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            WidthEdited(width_->value());
    });
}

int CResizeDlg::NewWidth() const {
    return width_->value();
}
int CResizeDlg::NewHeight() const {
    return height_->value();
}

void CResizeDlg::WidthEdited(int width) {
    if (updating_ || !keepAspect_->isChecked())
        return;
    // setValue emits valueChanged at once, which would call HeightEdited and overwrite the typed
    // width. With 100 × 33, typing 50 gives height 16, and going back from 16 would turn the width
    // into 48.
    updating_ = true;
    height_->setValue(Proportional(width, startHeight_, startWidth_));
    updating_ = false;
}

void CResizeDlg::HeightEdited(int height) {
    if (updating_ || !keepAspect_->isChecked())
        return;
    updating_ = true;
    // Scaling from the starting size instead of the current one keeps rounding errors from adding
    // up over several edits.
    width_->setValue(Proportional(height, startWidth_, startHeight_));
    updating_ = false;
}

CReduceColDlg::CReduceColDlg(int colours, QWidget *parent) : CTmHelpDlg(183, parent) {
    setWindowTitle(QStringLiteral("Reduce colors"));
    auto *form = new QFormLayout(this);
    // A stored count outside the range, such as 0 or 1000, is shown as 2 or 256.
    colours_ =
        AddSpin(*form, QStringLiteral("Number of &Colors:"), 1157, 2, 256, std::clamp(colours, 2, 256));
    AddOkCancel(*this, *form);
}

int CReduceColDlg::Colours() const {
    return colours_->value();
}

} // namespace lacewyn
