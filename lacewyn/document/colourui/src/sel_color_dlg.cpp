/*
 * A dialog for choosing a floss from the pattern or from a brand, with editing of custom threads
 * when brandOnly is set. FillList hands the working array to the list, SelectionUpdate copies the
 * chosen floss to resultFloss, and OnOK finds or adds it in params.flosses. params and brandOnly
 * must be set before OnInitDialog. Custom threads are held twice: brandFlosses_ is the loaded
 * brand, and customThreads_ is the copy that survives a switch to another brand. They reach the
 * disk only through OnOK.
 */
#include <lacewyn/colourui/sel_color_dlg.h>

#include "control_ids.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/colour_rules.h>
#include <lacewyn/colourui/colour_ui_services.h>
#include <lacewyn/colourui/colours_list.h>
#include <lacewyn/colourui/great_sel_color_button.h>
#include <lacewyn/dialogkit/dialog_buttons.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace lacewyn {
namespace {

constexpr int kDescriptionString = 115;
constexpr int kPaletteFullString = 147;
// A pattern with 254 flosses still takes one more; at 255 OnOK refuses a new one.
constexpr int kMaxPatternFlosses = 255;

} // namespace

CSelColorDlg::CSelColorDlg(CLacewyn40Doc *doc, QWidget *parent) : CTmHelpDlg(kTemplateId, parent), doc_(doc) {
    setWindowTitle(QStringLiteral("Select color"));
    BuildControls();
}

CSelColorDlg::~CSelColorDlg() = default;

// Button() and Check() find controls by an object name that is the id in digits, so a changed id
// here must be changed for their callers too.
void CSelColorDlg::BuildControls() {
    print_ = Named(new CDlgButton(QStringLiteral("Print"), this), 1305);
    deleteColor_ = Named(new CDlgButton(QStringLiteral("Delete color"), this), 1273);
    addColor_ = Named(new CDlgButton(QStringLiteral("Add color..."), this), 1272);
    brandLabel_ = Named(new QLabel(QStringLiteral("Floss &brand:"), this), 1190);
    brandCombo_ = Named(new QComboBox(this), 1103);
    brandLabel_->setBuddy(brandCombo_);
    info_ = Named(new QLabel(this), 1144);
    ok_ = Named(new CDlgButton(QStringLiteral("OK"), this), 1);
    cancel_ = Named(new CDlgButton(QStringLiteral("Cancel"), this), 2);
    viewDetails_ = Named(new CDlgCheckBtn(QStringLiteral("View &Details"), this), 1189);
    showCurrent_ = Named(new CDlgCheckBtn(QStringLiteral("Show &current colors"), this), 1140);
    showBrand_ = Named(new CDlgCheckBtn(QStringLiteral("Show &all colors from brand"), this), 1142);
    list_ = Named(new CGreatSelColorButton(this), 1136);
    list_->setMinimumSize(360, 240);

    auto *layout = new QVBoxLayout(this);
    auto *modes = new QHBoxLayout;
    modes->addWidget(showCurrent_);
    modes->addWidget(showBrand_);
    modes->addWidget(viewDetails_);
    layout->addLayout(modes);
    auto *brandRow = new QHBoxLayout;
    brandRow->addWidget(brandLabel_);
    brandRow->addWidget(brandCombo_, 1);
    brandRow->addWidget(print_);
    layout->addLayout(brandRow);
    layout->addWidget(list_, 1);
    layout->addWidget(info_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addColor_);
    buttons->addWidget(deleteColor_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    connect(showCurrent_, &QAbstractButton::clicked, this, &CSelColorDlg::OnShowCurrent);
    connect(showBrand_, &QAbstractButton::clicked, this, &CSelColorDlg::OnShowBrand);
    connect(viewDetails_, &QAbstractButton::clicked, this, &CSelColorDlg::OnViewDetails);
    // activated fires only for the user's choice, so setCurrentIndex in this class does not run
    // OnBrandChanged.
    connect(brandCombo_, &QComboBox::activated, this, &CSelColorDlg::OnBrandChanged);
    connect(addColor_, &QAbstractButton::clicked, this, &CSelColorDlg::OnAddCustom);
    connect(deleteColor_, &QAbstractButton::clicked, this, &CSelColorDlg::OnDeleteCustom);
    connect(print_, &QAbstractButton::clicked, this, &CSelColorDlg::OnPrint);
    connect(ok_, &QAbstractButton::clicked, this, &CSelColorDlg::OnOK);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(list_, &CGreatSelColorButton::clicked, this, &CSelColorDlg::OnColorClicked);
    ok_->setDefault(true);
}

void CSelColorDlg::OnInitDialog() {
    // brandOnly forces brand mode here and hides both mode checks below, so the mode cannot be
    // changed afterwards.
    if (brandOnly)
        brandMode_ = true;
    CTmHelpDlg::OnInitDialog();
    showBrand_->SetCheck(brandMode_ ? 1 : 0);
    showCurrent_->SetCheck(brandMode_ ? 0 : 1);
    viewDetails_->SetCheck(detailsView_ ? 1 : 0);
    // The list's children must exist before ShowList and FillList use them.
    list_->CreateChildren();
    showCurrent_->setVisible(!brandOnly);
    showBrand_->setVisible(!brandOnly);

    brands_ = ListBrands(App().Folders().brand);
    {
        const QSignalBlocker blocker(brandCombo_);
        brandCombo_->clear();
        for (const BrandEntry &brand : brands_)
            brandCombo_->addItem(brand.name);
        // A brand path that is not listed falls back to the first brand. With no brands the combo
        // shows none but brandIndex_ is 0, so its users also compare it with the size of brands_.
        brandIndex_ = std::max(0, FindBrand(brands_, params.brandPath));
        brandCombo_->setCurrentIndex(brands_.empty() ? -1 : brandIndex_);
    }
    // Without a custom brand this equals the size of brands_, for instance 5 with five brands, and
    // the test below skips the loading.
    const int custom = static_cast<int>(
        std::ranges::find_if(brands_, [](const BrandEntry &brand) { return IsCustomBrandPath(brand.path); }) -
        brands_.begin());
    if (custom < static_cast<int>(brands_.size())) {
        try {
            const CFlossBrand brand(brands_[static_cast<size_t>(custom)].path);
            customThreads_ = brand.Flosses();
            customPath_ = brand.Path();
            customName_ = brand.Name();
        } catch (const std::exception &) {
            // An empty customPath_ stands for no custom threads in memory: LoadBrand then goes to
            // the file, and RewriteCustomBrand has nothing to write.
            customPath_.clear();
        }
    }
    LoadBrand(brands_.empty() ? -1 : brandIndex_);
    UpdateModeControls();
    list_->ShowList(detailsView_);
    FillList();
    UpdateCustomButtons();
}

bool CSelColorDlg::IsCustomBrandSelected() const {
    return brandIndex_ >= 0 && brandIndex_ < static_cast<int>(brands_.size()) &&
           IsCustomBrandPath(brands_[static_cast<size_t>(brandIndex_)].path);
}

// Empties brandFlosses_ first, so a bad index or an exception from reading leaves it empty.
// params.brandPath changes only once the flosses are loaded.
void CSelColorDlg::LoadBrand(int index) {
    brandFlosses_.clear();
    if (index < 0 || index >= static_cast<int>(brands_.size()))
        return;
    const BrandEntry &entry = brands_[static_cast<size_t>(index)];
    // The custom brand comes from memory, because the file lacks edits made since the dialog
    // opened.
    if (IsCustomBrandPath(entry.path) && !customPath_.isEmpty()) {
        brandFlosses_ = customThreads_;
    } else {
        brandFlosses_ = CFlossBrand(entry.path).Flosses();
    }
    params.brandPath = entry.path;
}

void CSelColorDlg::UpdateModeControls() {
    brandLabel_->setVisible(brandMode_);
    brandCombo_->setVisible(brandMode_);
}

void CSelColorDlg::UpdateCustomButtons() {
    // Custom threads can be edited only in brandOnly mode, the same condition under which OnOK
    // saves them.
    const bool custom = brandOnly && IsCustomBrandSelected();
    addColor_->setVisible(custom);
    deleteColor_->setVisible(custom);
}

void CSelColorDlg::FillList() {
    // The pattern is shown through a copy, so nothing the list does to its array reorders
    // params.flosses.
    if (!brandMode_)
        shownFlosses_ = params.flosses;
    FlossArray &working = Working();
    list_->SetColors(static_cast<int>(working.size()), &working);
    // An empty array must skip this, since clamp needs an upper bound no lower than 0. In pattern
    // mode a currentFloss of 7 among 5 flosses selects index 4.
    if (!working.empty())
        list_->SetCurSel(
            brandMode_ ? 0 : std::clamp(params.currentFloss, 0, static_cast<int>(working.size()) - 1));
    SelectionUpdate();
}

void CSelColorDlg::SelectionUpdate() {
    const FlossArray &working = Working();
    ok_->setEnabled(!working.empty()); // with no flosses, OK would leave cells naming none
    const int selected = list_->GetCurSel();
    // Without a valid selection resultFloss and the info text keep their last values, and only
    // Delete is switched off.
    if (selected < 0 || selected >= static_cast<int>(working.size())) {
        deleteColor_->setEnabled(false);
        return;
    }
    deleteColor_->setEnabled(true);
    resultFloss = working[static_cast<size_t>(selected)];
    info_->setText(FlossDescription(App().LoadString(kDescriptionString), resultFloss));
}

void CSelColorDlg::OnShowCurrent() {
    if (showCurrent_->GetCheck() == 0) {
        showCurrent_->SetCheck(1); // one of the two modes is always chosen
        return;
    }
    brandMode_ = false;
    // The two checks are separate buttons, so each handler clears the other one itself.
    showBrand_->SetCheck(0);
    UpdateModeControls();
    FillList();
}

void CSelColorDlg::OnShowBrand() {
    if (showBrand_->GetCheck() == 0) {
        showBrand_->SetCheck(1);
        return;
    }
    brandMode_ = true;
    showCurrent_->SetCheck(0);
    UpdateModeControls();
    FillList();
}

void CSelColorDlg::OnColorClicked() {
    SelectionUpdate();
}

void CSelColorDlg::OnViewDetails() {
    detailsView_ = viewDetails_->GetCheck() != 0;
    list_->ShowList(detailsView_);
}

void CSelColorDlg::OnBrandChanged() {
    // This still tests the brand being left, so it must come before brandIndex_ is replaced.
    if (IsCustomBrandSelected() && !customPath_.isEmpty())
        customThreads_ = brandFlosses_; // the custom threads as sorted or edited so far
    const int previous = brandIndex_;
    brandIndex_ = brandCombo_->currentIndex();
    try {
        LoadBrand(brandIndex_);
    } catch (const std::exception &) {
        // The brand went unreadable since the listing: keep the previous one.
        brandIndex_ = previous;
        const QSignalBlocker blocker(brandCombo_);
        brandCombo_->setCurrentIndex(previous);
        // The failed load has already emptied brandFlosses_, so the previous brand is loaded again
        // rather than merely reselected.
        LoadBrand(previous);
        ColourUi().MessageBoxText(this, tr("This brand file cannot be read."), MB_OK | MB_ICONEXCLAMATION);
    }
    UpdateCustomButtons();
    // In pattern mode the list does not show the brand, so it keeps its contents and selection.
    if (brandMode_)
        FillList();
}

void CSelColorDlg::OnAddCustom() {
    const std::optional<CFlossColor> thread = ColourUi().RunCustomThread(this, doc_, brandFlosses_);
    if (!thread)
        return;
    CFlossColor added = *thread;
    // The index is valid here because the Add button is visible only while the custom brand is
    // selected.
    added.brandPath = brands_[static_cast<size_t>(brandIndex_)].path;
    brandFlosses_.push_back(added);
    customThreads_ = brandFlosses_;
    customModified_ = true;
    FillList();
    // FillList has just selected the first thread, so the new one at the end is selected
    // afterwards: index 7 if there are now 8. SelectionUpdate then runs again to bring resultFloss
    // and the info text in line.
    list_->SetCurSel(static_cast<int>(brandFlosses_.size()) - 1);
    SelectionUpdate();
}

void CSelColorDlg::OnDeleteCustom() {
    const int selected = list_->GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(brandFlosses_.size())) {
        ColourUi().Beep();
        return;
    }
    // The index refers to brandFlosses_ because Delete is visible only in brandOnly mode, where
    // the list shows the brand.
    brandFlosses_.erase(brandFlosses_.begin() + selected);
    customThreads_ = brandFlosses_;
    customModified_ = true;
    FillList();
    // Selects the thread before the deleted one: removing 3 selects 2, and removing 0 selects the
    // new 0.
    if (!brandFlosses_.empty())
        list_->SetCurSel(std::max(0, selected - 1));
    SelectionUpdate();
}

void CSelColorDlg::OnPrint() {
    if (doc_ != nullptr && brandIndex_ >= 0 && brandIndex_ < static_cast<int>(brands_.size()))
        ColourUi().PrintBrand(*doc_, brands_[static_cast<size_t>(brandIndex_)].path);
}

// Without a valid selection OK acts as Cancel. Otherwise params is updated first and edited custom
// threads are saved after that, before the dialog closes.
void CSelColorDlg::OnOK() {
    const FlossArray &working = Working();
    const int selected = list_->GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(working.size())) {
        reject();
        return;
    }
    resultFloss = working[static_cast<size_t>(selected)];
    const auto found = std::ranges::find(params.flosses, resultFloss);
    // A floss the pattern already holds is reused by its index, so no second entry is added.
    if (found != params.flosses.end()) {
        params.currentFloss = static_cast<int>(found - params.flosses.begin());
    } else if (params.FlossCount() >= kMaxPatternFlosses) {
        ColourUi().MessageBoxId(this, kPaletteFullString, MB_OK | MB_ICONEXCLAMATION);
        // A full pattern closes the dialog as cancelled, with params.flosses unchanged.
        reject();
        return;
    } else {
        // The symbol is picked before the floss is added, so the search sees only the flosses
        // already there.
        resultFloss.symbol = FreeSymbol(params.flosses, params.FlossCount());
        params.flosses.push_back(resultFloss);
        params.currentFloss = params.FlossCount() - 1;
    }
    // A failed save keeps the dialog open and customModified_ set, so pressing OK again retries
    // the write.
    if (customModified_ && brandOnly && !RewriteCustomBrand())
        return;
    accept();
}

// Returns false only when writing fails; with no custom path there is nothing to save and the
// result is true.
bool CSelColorDlg::RewriteCustomBrand() {
    // While the custom brand is selected, brandFlosses_ holds its newest state. For another brand,
    // OnBrandChanged made the copy when the custom one was left.
    if (IsCustomBrandSelected())
        customThreads_ = brandFlosses_;
    if (customPath_.isEmpty())
        return true;
    try {
        CFlossBrand(customThreads_, customName_).Write(customPath_);
    } catch (const std::exception &) {
        ColourUi().MessageBoxText(this, tr("The custom threads could not be saved to %1.").arg(customPath_),
                                  MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Cleared only after a successful write, since an exception leaves through the handler above.
    customModified_ = false;
    return true;
}

QString CSelColorDlg::InfoText() const {
    return info_->text();
}

CDlgButton &CSelColorDlg::Button(int id) const {
    // The result is dereferenced at once, so the id must be one that BuildControls gave to a
    // CDlgButton, such as 1305.
    return *findChild<CDlgButton *>(QString::number(id));
}

CDlgCheckBtn &CSelColorDlg::Check(int id) const {
    return *findChild<CDlgCheckBtn *>(QString::number(id));
}

} // namespace lacewyn
