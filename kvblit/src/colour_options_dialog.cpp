/*
 * Runs a modal dialog that edits the caller's options in place through a reference. A pick in the
 * depth list sets the model, palette kind and count, refills the dithering list and then refreshes
 * the controls and the verdict; a change of method or count goes straight to the refresh. initial_
 * keeps the options as they came in and applied_ those last announced through the apply callback,
 * and comparing against them decides when that callback runs. Closing passes through done, which
 * applies or restores.
 */
#include "colour_options_dialog.h"
#include "help_ids.h"
#include "kvblit_strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <kvblit/dialogs.h>

namespace kvblit {

namespace {

constexpr int kErrorDiffusion = 1, kBayer = 2;

QStyle::StandardPixmap IconPixmap(ResultIcon icon) {
    switch (icon) {
    case ResultIcon::Ok:
        return QStyle::SP_MessageBoxInformation;
    case ResultIcon::Attention:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_MessageBoxCritical;
    }
}

} // namespace

// initial_ and applied_ are copied before the body touches options_. If the body then adopts
// another entry or dithering code, options_ differs from applied_, and OK calls apply even though
// the user changed nothing.
ColourOptionsDialog::ColourOptionsDialog(QWidget *parent, int waType, KV_CDOPTFV &options,
                                         const ColourOptionCallbacks &calls)
    : QDialog(parent), type_(waType), options_(options), initial_(options), applied_(options), calls_(calls),
      depths_(ValidDepthEntries(waType)) {
    setWindowTitle(QStringLiteral("Color/dither options"));
    auto *grid = new QGridLayout(this);
    depth_ = new QComboBox(this);
    dither_ = new QComboBox(this);
    count_ = new QLineEdit(this);
    fastView_ = new QCheckBox(QStringLiteral("&Fast view"), this);
    auto *depthLabel = new QLabel(QStringLiteral("Co&lor Depth"), this);
    auto *ditherLabel = new QLabel(QStringLiteral("&Dithering"), this);
    countLabel_ = new QLabel(QStringLiteral("&Number of colors"), this);
    depthLabel->setBuddy(depth_);
    ditherLabel->setBuddy(dither_);
    countLabel_->setBuddy(count_);
    grid->addWidget(depthLabel, 0, 0);
    grid->addWidget(depth_, 0, 1);
    grid->addWidget(ditherLabel, 1, 0);
    grid->addWidget(dither_, 1, 1);
    grid->addWidget(countLabel_, 2, 0);
    grid->addWidget(count_, 2, 1);
    grid->addWidget(fastView_, 3, 0, 1, 2);

    auto *result = new QGroupBox(QStringLiteral("Result"), this);
    auto *resultLayout = new QHBoxLayout(result);
    iconLabel_ = new QLabel(result);
    text_ = new QLabel(result);
    text_->setWordWrap(true);
    resultLayout->addWidget(iconLabel_, 0, Qt::AlignTop);
    resultLayout->addWidget(text_, 1);
    grid->addWidget(result, 4, 0, 1, 2);

    auto *buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    applyButton_ = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
    helpButton_ = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    helpButton_->setVisible(calls_.help != nullptr);
    grid->addWidget(buttons, 5, 0, 1, 2);
    SetHelpId(depth_, 3070);
    SetHelpId(dither_, 3071);
    SetHelpId(count_, 3072);
    SetHelpId(fastView_, 3073);
    SetHelpId(applyButton_, 3074);

    // Line i of the list stands for table entry depths_[i]; the two numbers differ as soon as an
    // earlier entry is left out.
    for (int n : depths_)
        depth_->addItem(KvblitString(512 + n));
    entry_ = MatchingDepthEntry(depths_, options_);
    if (entry_ >= 0) {
        // Storing the count lets a later return to this entry restore it. The model comes from the
        // table because the match ignores it.
        SetLastDepthCount(entry_, options_.colours);
        options_.model = DepthTableEntry(entry_).model;
        depth_->setCurrentIndex(int(std::find(depths_.begin(), depths_.end(), entry_) - depths_.begin()));
        FillDitherList();
        ShowState();
    } else if (!depths_.empty()) {
        // Options no entry holds: the last entry is chosen and its options adopted.
        SelectDepth(int(depths_.size()) - 1);
    } else {
        // With no valid entry, entry_ stays -1 and the count field is disabled.
        ShowState();
    }

    // activated fires for the user's picks and not for setCurrentIndex, so SelectDepth can set the
    // line itself without being called again.
    connect(depth_, &QComboBox::activated, this, &ColourOptionsDialog::SelectDepth);
    connect(dither_, &QComboBox::activated, this, &ColourOptionsDialog::SelectDither);
    connect(count_, &QLineEdit::editingFinished, this, &ColourOptionsDialog::CountFinished);
    connect(fastView_, &QCheckBox::toggled, this, [this](bool on) {
        options_.fastView = on ? 1 : 0;
        ShowResult();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(applyButton_, &QPushButton::clicked, this, &ColourOptionsDialog::Apply);
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (calls_.help)
            calls_.help(calls_.user);
    });
}

QString ColourOptionsDialog::resultText() const {
    return text_->text();
}

void ColourOptionsDialog::SelectDepth(int line) {
    if (line < 0 || line >= int(depths_.size()))
        return;
    entry_ = depths_[size_t(line)];
    const DepthEntry &e = DepthTableEntry(entry_);
    depth_->setCurrentIndex(line);
    options_.model = e.model;
    options_.imagePalette = e.imagePalette;
    // The entry's last count is reused, and the bits above the kind are kept so that
    // FillDitherList can look for the same method. These fields must be set before that call,
    // which tests codes against them.
    options_.colours = LastDepthCount(entry_);
    options_.flags = (options_.flags & ~DWORD(7)) | DWORD(e.kind);
    FillDitherList();
    ShowState();
}

void ColourOptionsDialog::FillDitherList() {
    codes_ = ValidDitherCodes(type_, options_);
    filling_ = true;
    dither_->clear();
    for (int code : codes_)
        dither_->addItem(KvblitString(528 + code));
    filling_ = false;
    // With no valid code the list stays empty and the flags are left as they were.
    if (codes_.empty())
        return;
    auto it = std::find(codes_.rbegin(), codes_.rend(), options_.ditherMethod());
    const int code = it != codes_.rend() ? *it : codes_.back();
    dither_->setCurrentIndex(int(std::find(codes_.begin(), codes_.end(), code) - codes_.begin()));
    options_.flags = (options_.flags & 7) | DWORD(code) << 3;
}

void ColourOptionsDialog::SelectDither(int line) {
    if (filling_ || line < 0 || line >= int(codes_.size()))
        return;
    int code = codes_[size_t(line)];
    // Error diffusion shows poorly with 32 grey levels; the pattern looks better.
    if (code == kErrorDiffusion && options_.model == 0 && options_.colours == 32)
        code = kBayer;
    options_.flags = (options_.flags & 7) | DWORD(code) << 3;
    ShowState();
}

void ColourOptionsDialog::CountFinished() {
    bool ok = false;
    // Parsing as a signed 64-bit number makes -1, or a value too large for a DWORD, fail the range
    // test instead of wrapping into it.
    const qlonglong value = count_->text().trimmed().toLongLong(&ok);
    if (ok && entry_ >= 0) {
        const DepthEntry &e = DepthTableEntry(entry_);
        if (value >= qlonglong(e.minColours) && value <= qlonglong(e.maxColours)) {
            options_.colours = DWORD(value);
            SetLastDepthCount(entry_, DWORD(value));
        }
    }
    // Also runs after refused input, to put the current count back: 300 typed for entry 12, which
    // takes 16 to 256, is replaced.
    ShowState();
}

void ColourOptionsDialog::ShowState() {
    const bool slow = calls_.isSlow && calls_.isSlow(calls_.user, type_, options_);
    // Without the block, setChecked could fire toggled, whose handler writes fastView and calls
    // ShowResult before the other controls are updated.
    fastView_->blockSignals(true);
    fastView_->setChecked(options_.fastView != 0);
    fastView_->blockSignals(false);
    fastView_->setEnabled(slow);
    const bool valid = IsOptionValid(type_, options_);
    ok_->setEnabled(valid);
    applyButton_->setEnabled(valid);
    count_->setText(QString::number(options_.colours));
    // Only entry 12 has differing bounds, so the count can be edited for that entry alone.
    const bool ranged =
        entry_ >= 0 && DepthTableEntry(entry_).minColours != DepthTableEntry(entry_).maxColours;
    count_->setEnabled(ranged);
    countLabel_->setEnabled(ranged);
    ShowResult();
}

void ColourOptionsDialog::ShowResult() {
    int supported = 0;
    // Without an isAvailable callback the verdict is Fail. supported starts at 0, so a callback
    // that leaves it alone reports the option as unsupported.
    const int available =
        calls_.isAvailable ? calls_.isAvailable(calls_.user, type_, options_, supported) : 0;
    const int slow = available && calls_.isSlow ? calls_.isSlow(calls_.user, type_, options_) : 0;
    const OptionVerdict verdict = JudgeOption(available, supported, slow, options_.fastView != 0);
    icon_ = verdict.icon;
    iconLabel_->setPixmap(style()->standardIcon(IconPixmap(icon_)).pixmap(32, 32));
    text_->setText(KvblitString(verdict.textId));
}

// The callback receives just the user value; the caller sees the new options through the
// referenced object, so options_ must be final before this call.
void ColourOptionsDialog::CallApply() {
    applied_ = options_;
    if (calls_.apply)
        calls_.apply(calls_.user);
}

// The comparison keeps OK from calling back a second time when Apply has already announced the
// same options.
void ColourOptionsDialog::Apply() {
    if (!(options_ == applied_))
        CallApply();
}

void ColourOptionsDialog::done(int r) {
    if (r == QDialog::Accepted) {
        Apply();
    } else {
        // Cancel puts the caller's options back whether or not they were applied, and tells
        // the caller only when an applied change is undone.
        const bool wasApplied = !(applied_ == initial_);
        // Must come before CallApply, which records options_ as applied. If A came in, B was
        // applied and C is being edited, Cancel restores A and calls apply; if C was merely
        // edited, A returns without a call.
        options_ = initial_;
        if (wasApplied)
            CallApply();
    }
    QDialog::done(r);
}

} // namespace kvblit

void SelectColorDitherOptions(QWidget *parent, int type, KV_CDOPTFV &options,
                              int (*isSlow)(long, int, const KV_CDOPT &),
                              int (*isAvailable)(long, int, const KV_CDOPT &, int &), void (*apply)(long),
                              void (*help)(long), long user) {
    // exec blocks until the dialog closes, so options and whatever user refers to must stay valid
    // until then. Nothing is returned: the outcome is in options.
    kvblit::ColourOptionsDialog dialog(parent, type, options, {isSlow, isAvailable, apply, help, user});
    dialog.exec();
}
