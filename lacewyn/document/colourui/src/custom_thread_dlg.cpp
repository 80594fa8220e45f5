/*
 * Lets the user define one thread, either by picking its colour directly or by mixing it from
 * brand colours. The components live in components_, and each change to them is followed by
 * RefillList and then UpdateMixResult, which bring the list, the count and the colour button into
 * line. The colour button holds the current result in both modes, and OnOK reads it from there.
 * Other dialogs and the beep are reached through ColourUi(), so services must be installed before
 * those actions are used. The outcome is left in resultFloss for the caller to read after
 * acceptance.
 */
#include <lacewyn/colourui/custom_thread_dlg.h>

#include "control_ids.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/colour_dialog_rules.h>
#include <lacewyn/colourui/colour_ui_services.h>
#include <lacewyn/colourui/great_sel_color_button.h>
#include <lacewyn/dialogkit/colour_controls.h>
#include <lacewyn/dialogkit/dialog_buttons.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lacewyn {
namespace {

constexpr int kResultLabelMix = 121;
constexpr int kResultLabelPick = 144;
constexpr int kNameFormat = 146;
constexpr int kPartFormat = 148;
constexpr int kPlainBrandFormat = 159;

} // namespace

// The existing threads are kept as a pointer and read in OnInitDialog, so they must still be alive
// then. Every control gets its numeric id as object name, which is what Control searches for.
CCustomThreadDlg::CCustomThreadDlg(CLacewyn40Doc *doc, const FlossArray *existing, QWidget *parent)
    : CTmHelpDlg(kTemplateId, parent), doc_(doc), existing_(existing),
      generateName_(Named(new CDlgButton(QStringLiteral("&Generate descriptive name"), this), 1283)),
      list_(Named(new CGreatSelColorButton(this), 1136)),
      delete_(Named(new CDlgButton(QStringLiteral("&Delete"), this), 1205)),
      number_(Named(new QSpinBox(this), 1277)), resultColour_(Named(new CColorButton(this), 1275)),
      add_(Named(new CDlgButton(QStringLiteral("&Add..."), this), 1280)),
      ok_(Named(new CDlgButton(QStringLiteral("OK"), this), 1)),
      cancel_(Named(new CDlgButton(QStringLiteral("Cancel"), this), 2)),
      mix_(Named(new CDlgCheckBtn(QStringLiteral("&Mix new color from brand colors"), this), 1273)),
      viewDetails_(Named(new CDlgCheckBtn(QStringLiteral("View &Details"), this), 1189)),
      name_(Named(new QLineEdit(this), 1276)), resultLabel_(Named(new QLabel(this), 1274)),
      count_(Named(new QLabel(QStringLiteral("0"), this), 1097)),
      countLabel_(Named(new QLabel(QStringLiteral("Number of mixed colors:"), this), 1281)),
      group_(Named(new QGroupBox(QStringLiteral("Composite thread"), this), 1282)) {
    setWindowTitle(QStringLiteral("Custom thread"));
    // The upper bound is the same one that ProposedCustomNumber respects, so the proposal is not
    // changed by the spin box.
    number_->setRange(0, kMaxCustomNumber);
    resultColour_->setFixedSize(48, 24);
    list_->setMinimumSize(300, 160);
    // Details start switched on; OnInitDialog passes this state to the list.
    viewDetails_->SetCheck(1);

    auto *layout = new QVBoxLayout(this);
    auto *thread = new QGridLayout;
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    nameLabel->setBuddy(name_);
    thread->addWidget(nameLabel, 0, 0);
    thread->addWidget(name_, 0, 1);
    auto *numberLabel = new QLabel(QStringLiteral("N&umber:"), this);
    numberLabel->setBuddy(number_);
    thread->addWidget(numberLabel, 1, 0);
    thread->addWidget(number_, 1, 1);
    thread->addWidget(resultLabel_, 2, 0);
    thread->addWidget(resultColour_, 2, 1);
    layout->addLayout(thread);
    layout->addWidget(mix_);
    // Widgets added to this layout become children of group_. Disabling the group therefore
    // disables the list as well, although UpdateMode does not name it.
    auto *groupLayout = new QGridLayout(group_);
    groupLayout->addWidget(list_, 0, 0, 1, 3);
    groupLayout->addWidget(countLabel_, 1, 0);
    groupLayout->addWidget(count_, 1, 1);
    groupLayout->addWidget(viewDetails_, 1, 2);
    groupLayout->addWidget(add_, 2, 0);
    groupLayout->addWidget(delete_, 2, 1);
    groupLayout->addWidget(generateName_, 2, 2);
    layout->addWidget(group_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    ok_->setDefault(true);

    connect(mix_, &QAbstractButton::clicked, this, &CCustomThreadDlg::UpdateMode);
    connect(add_, &QAbstractButton::clicked, this, &CCustomThreadDlg::OnAddComponent);
    connect(delete_, &QAbstractButton::clicked, this, &CCustomThreadDlg::OnDeleteComponent);
    connect(viewDetails_, &QAbstractButton::clicked, this, &CCustomThreadDlg::OnViewDetails);
    connect(resultColour_, &CColorButton::pressedColor, this, &CCustomThreadDlg::OnResultColor);
    connect(generateName_, &QAbstractButton::clicked, this, &CCustomThreadDlg::OnGenerateName);
    connect(ok_, &QAbstractButton::clicked, this, &CCustomThreadDlg::OnOK);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
}

CCustomThreadDlg::~CCustomThreadDlg() = default;

void CCustomThreadDlg::OnInitDialog() {
    // A null pointer is treated as an empty list, which proposes number 0 and a name built with 1.
    const FlossArray none;
    const FlossArray &threads = existing_ != nullptr ? *existing_ : none;
    number_->setValue(ProposedCustomNumber(threads));
    name_->setText(ProposedCustomName(App().LoadString(kNameFormat), threads));
    CTmHelpDlg::OnInitDialog();
    // The list creates its children before it is shown and filled below.
    list_->CreateChildren();
    UpdateMode();
    count_->setText(QStringLiteral("0"));
    list_->ShowList(viewDetails_->GetCheck() != 0);
    RefillList(-1);
}

// Switches the label and the enabled state to match the check box. The components are kept, so
// leaving mix mode and coming back does not lose them.
void CCustomThreadDlg::UpdateMode() {
    const bool mix = MixMode();
    resultLabel_->setText(App().LoadString(mix ? kResultLabelMix : kResultLabelPick));
    for (QWidget *control : std::initializer_list<QWidget *>{generateName_, delete_, add_, viewDetails_,
                                                             count_, group_, countLabel_})
        control->setEnabled(mix);
    update();
}

// Must run after each change to components_, since the list is given the count along with the
// pointer. A negative select makes no selection.
void CCustomThreadDlg::RefillList(int select) {
    list_->SetColors(static_cast<int>(components_.size()), &components_);
    if (select >= 0)
        list_->SetCurSel(select);
}

void CCustomThreadDlg::UpdateMixResult() {
    // Outside mix mode the colour was picked by hand and must not be overwritten.
    if (!MixMode())
        return;
    count_->setText(QString::number(components_.size()));
    // Red 255, 0, 0 with blue 0, 0, 255 gives 127, 0, 127; without components the result is black.
    const QColor mixed = MixColours(components_);
    resultColour_->color = RGB(mixed.red(), mixed.green(), mixed.blue());
    resultColour_->update();
}

QString CCustomThreadDlg::MakeDescriptiveName() const {
    return DescribeComponents(App().LoadString(kPartFormat), components_);
}

void CCustomThreadDlg::OnAddComponent() {
    const std::optional<CFlossColor> floss = ColourUi().RunSelectBrandColor(this, doc_, nullptr);
    // Cancelling the selection leaves the components and the result untouched.
    if (!floss)
        return;
    components_.push_back(*floss);
    // The new component is already stored at this point, so the last index is valid and becomes
    // the selection.
    RefillList(static_cast<int>(components_.size()) - 1);
    UpdateMixResult();
}

void CCustomThreadDlg::OnDeleteComponent() {
    const int selected = list_->GetCurSel();
    // The index comes from the list control, so it is checked against the array before erasing.
    if (selected < 0 || selected >= static_cast<int>(components_.size())) {
        ColourUi().Beep();
        return;
    }
    components_.erase(components_.begin() + selected);
    // Selects the component before the removed one: removing index 2 selects 1, removing index 0
    // selects the new 0, and an emptied list selects nothing.
    RefillList(components_.empty() ? -1 : std::max(0, selected - 1));
    UpdateMixResult();
}

void CCustomThreadDlg::OnViewDetails() {
    list_->ShowList(viewDetails_->GetCheck() != 0);
}

void CCustomThreadDlg::OnResultColor() {
    // In mix mode the colour follows from the components, so a click on the button does nothing.
    if (MixMode())
        return;
    // The colour dialog starts from black, not from the colour currently shown.
    const std::optional<QColor> colour = ColourUi().RunColorDialog(this, QColor(0, 0, 0));
    if (!colour)
        return;
    resultColour_->color = RGB(colour->red(), colour->green(), colour->blue());
    resultColour_->update();
}

void CCustomThreadDlg::OnGenerateName() {
    // Without components the description would be empty and would wipe out the name already in the
    // field.
    if (components_.empty()) {
        ColourUi().Beep();
        return;
    }
    name_->setText(MakeDescriptiveName());
}

// Checks the name, fills resultFloss completely and only then accepts, because the caller reads
// the result once exec returns. A refused name leaves the dialog open with its entries intact.
void CCustomThreadDlg::OnOK() {
    if (!IsValidFlossName(ThreadName())) {
        ColourUi().MessageBoxText(this, tr("A thread name may not hold a comma or a line break."),
                                  MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Starts from a default floss so that fields not set below hold their defaults.
    resultFloss = CFlossColor{};
    resultFloss.name = ThreadName();
    resultFloss.number = ThreadNumber();
    const QColor colour = ResultColour();
    // QColor channels lie between 0 and 255, so the narrowing loses nothing.
    resultFloss.red = static_cast<uint8_t>(colour.red());
    resultFloss.green = static_cast<uint8_t>(colour.green());
    resultFloss.blue = static_cast<uint8_t>(colour.blue());
    resultFloss.brandName = MakeDescriptiveName();
    // With no components the description is empty, and the brand text is built from the three
    // colour values instead.
    if (resultFloss.brandName.isEmpty())
        resultFloss.brandName = FormatPrintf(
            App().LoadString(kPlainBrandFormat),
            {QString::number(colour.red()), QString::number(colour.green()), QString::number(colour.blue())});
    accept();
}

QColor CCustomThreadDlg::ResultColour() const {
    return QColor(GetRValue(resultColour_->color), GetGValue(resultColour_->color),
                  GetBValue(resultColour_->color));
}

QString CCustomThreadDlg::ThreadName() const {
    return name_->text();
}

int CCustomThreadDlg::ThreadNumber() const {
    return number_->value();
}

bool CCustomThreadDlg::MixMode() const {
    return mix_->GetCheck() != 0;
}

QString CCustomThreadDlg::ResultLabel() const {
    return resultLabel_->text();
}

QString CCustomThreadDlg::MixedCount() const {
    return count_->text();
}

// The search also reaches the controls inside group_, because findChild is recursive. The id must
// be one that was given to Named, since the result is dereferenced directly.
QWidget &CCustomThreadDlg::Control(int id) const {
    return *findChild<QWidget *>(QString::number(id));
}

} // namespace lacewyn
