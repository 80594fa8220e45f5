/*
 * Shows one brand at a time and edits it in memory: LoadBrand fills flosses_ and brandName_ from
 * the file behind brandIndex_, and the floss and rename actions change those copies and set
 * changed_. SaveBrand writes them back, from the Save button or after a yes in SettleChanges,
 * which runs before the user moves to another brand or closes the dialog. Creating and deleting a
 * brand act on the disk at once. combo_ and brands_ hold the same brands in the same order, so one
 * index serves both, and an insertion or removal must be made in both.
 */
#include <lacewyn/colourui/brand_manager_dlg.h>

#include "control_ids.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/colour_dialog_rules.h>
#include <lacewyn/colourui/colour_ui_services.h>
#include <lacewyn/colourui/colours_list.h>
#include <lacewyn/colourui/deleted_brands.h>
#include <lacewyn/colourui/stitch_button.h>
#include <lacewyn/dialogkit/colour_controls.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/model/floss_brand.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lacewyn {
namespace {

constexpr int kChangedQuestion = 197;
constexpr int kNewBrandName = 198;
constexpr int kWhiteName = 199;
constexpr int kDeleteQuestion = 200;

// Compares bare file names ignoring case, so on a case-sensitive file system "roses.dat" still
// counts as taken by "Roses.dat". The folder part of path is dropped; the name is looked for in
// each of the given folders, hidden files included.
bool FileExistsInAnyCase(const QString &path, const QStringList &folders) {
    const QString name = QFileInfo(path).fileName();
    for (const QString &folder : folders)
        for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

} // namespace

// The text travels through the field name: it is set before the run, OnInitDialog shows it
// selected for overtyping, and OK stores the edited text back. Cancel leaves it as it was.
CBrandName::CBrandName(QWidget *parent)
    : CTmHelpDlg(kTemplateId, parent), edit_(Named(new QLineEdit(this), 1321)) {
    setWindowTitle(QStringLiteral("Brand name"));
    auto *ok = Named(new CDlgButton(QStringLiteral("OK"), this), 1);
    auto *cancel = Named(new CDlgButton(QStringLiteral("Cancel"), this), 2);
    auto *layout = new QGridLayout(this);
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    nameLabel->setBuddy(edit_);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(edit_, 0, 1, 1, 2);
    layout->addWidget(ok, 1, 1);
    layout->addWidget(cancel, 1, 2);
    ok->setDefault(true);
    connect(ok, &QAbstractButton::clicked, this, &CBrandName::OnOK);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void CBrandName::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    edit_->setText(name);
    edit_->selectAll();
}

void CBrandName::OnOK() {
    name = edit_->text();
    accept();
}

CBrandManagerDlg::CBrandManagerDlg(QWidget *parent)
    : CTmHelpDlg(kTemplateId, parent),
      deleteBrand_(Named(new CDlgButton(QStringLiteral("Delete"), this), 1321)),
      rename_(Named(new CDlgButton(QStringLiteral("&Name..."), this), 1320)),
      deleteFloss_(Named(new CDlgButton(QStringLiteral("&Delete floss"), this), 1314)),
      swatch_(Named(new CColorButton(this), 1312)), stitch_(Named(new CStitchButton(this), 1313)),
      edit_(Named(new CDlgButton(QStringLiteral("&Edit..."), this), 1317)),
      list_(Named(new CColorsList(this), 1309)), combo_(Named(new QComboBox(this), 1308)),
      save_(Named(new CDlgButton(QStringLiteral("Save"), this), 1)),
      close_(Named(new CDlgButton(QStringLiteral("Close"), this), 2)),
      addFloss_(Named(new CDlgButton(QStringLiteral("&Add floss..."), this), 1310)),
      newBrand_(Named(new CDlgButton(QStringLiteral("&New brand..."), this), 1311)) {
    setWindowTitle(QStringLiteral("Brands manager"));
    list_->setMinimumSize(360, 220);
    swatch_->setFixedSize(32, 32);
    stitch_->setFixedSize(32, 32);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Brand:"), this), 0, 0);
    layout->addWidget(combo_, 0, 1, 1, 2);
    layout->addWidget(rename_, 0, 3);
    layout->addWidget(deleteBrand_, 0, 4);
    layout->addWidget(new QLabel(QStringLiteral("Flosses:"), this), 1, 0);
    layout->addWidget(list_, 2, 0, 4, 3);
    layout->addWidget(swatch_, 2, 3);
    layout->addWidget(stitch_, 2, 4);
    layout->addWidget(addFloss_, 3, 3, 1, 2);
    layout->addWidget(edit_, 4, 3, 1, 2);
    layout->addWidget(deleteFloss_, 5, 3, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(newBrand_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    layout->addLayout(buttons, 6, 0, 1, 5);

    // activated is emitted for a choice by the user, not for setCurrentIndex, so code that moves
    // the combo box must call OnBrandChanged itself to get the brand loaded, as OnNewBrand does.
    connect(combo_, &QComboBox::activated, this, &CBrandManagerDlg::OnBrandChanged);
    connect(newBrand_, &QAbstractButton::clicked, this, &CBrandManagerDlg::OnNewBrand);
    connect(addFloss_, &QAbstractButton::clicked, this, &CBrandManagerDlg::OnAddFloss);
    connect(edit_, &QAbstractButton::clicked, this, &CBrandManagerDlg::OnEditFloss);
    connect(deleteFloss_, &QAbstractButton::clicked, this, &CBrandManagerDlg::OnDeleteFloss);
    connect(rename_, &QAbstractButton::clicked, this, &CBrandManagerDlg::OnRenameBrand);
    connect(deleteBrand_, &QAbstractButton::clicked, this, &CBrandManagerDlg::OnDeleteBrand);
    connect(list_, &CColorsList::flossSelected, this, &CBrandManagerDlg::OnFlossSelected);
    connect(save_, &QAbstractButton::clicked, this, &CBrandManagerDlg::OnOK);
    connect(close_, &QAbstractButton::clicked, this, &CBrandManagerDlg::OnCancel);
}

CBrandManagerDlg::~CBrandManagerDlg() = default;

void CBrandManagerDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    brands_ = ListBrands(App().Folders().brand);
    {
        const QSignalBlocker blocker(combo_);
        combo_->clear();
        for (const BrandEntry &brand : brands_)
            combo_->addItem(brand.name);
    }
    list_->CreateColumns(list_->width());
    SelectCombo(brands_.empty() ? -1 : 0);
    LoadBrand(brands_.empty() ? -1 : 0);
}

void CBrandManagerDlg::SelectCombo(int index) {
    const QSignalBlocker blocker(combo_);
    combo_->setCurrentIndex(index);
}

// Makes the entry at index current, or shows no brand for an index outside the list. The index,
// name and flosses are replaced before the file is read, and CFlossBrand may throw, so after an
// exception the caller has to load another index to bring the list and buttons back in step.
// Unsaved edits are dropped without a question.
void CBrandManagerDlg::LoadBrand(int index) {
    brandIndex_ = index;
    flosses_.clear();
    brandName_.clear();
    if (index >= 0 && index < static_cast<int>(brands_.size())) {
        const CFlossBrand brand(brands_[static_cast<size_t>(index)].path);
        brandName_ = brand.Name();
        flosses_ = brand.Flosses();
    }
    changed_ = false;
    list_->SetColors(static_cast<int>(flosses_.size()), &flosses_);
    ShowSelectedColour();
    UpdateButtons();
}

// Writes the flosses and name in memory to the file of the entry at index, which must therefore be
// the loaded brand. An index outside the list has nothing to save and counts as success. After a
// failed write changed_ stays set, so the edits can still be saved later.
bool CBrandManagerDlg::SaveBrand(int index) {
    if (index < 0 || index >= static_cast<int>(brands_.size()))
        return true;
    BrandEntry &entry = brands_[static_cast<size_t>(index)];
    try {
        CFlossBrand(flosses_, brandName_).Write(entry.path);
    } catch (const std::exception &) {
        ColourUi().MessageBoxText(this, tr("The brand could not be saved to %1.").arg(entry.path),
                                  MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A rename reaches the entry here, while entry.path keeps the old file name. From now on there
    // is no earlier name to put back.
    entry.name = brandName_;
    nameBeforeRename_.clear();
    changed_ = false;
    return true;
}

// Returns true when the caller may leave the current brand. A yes depends on the save succeeding,
// and an answer other than yes or no means staying. After a no, flosses_ and brandName_ still hold
// the discarded edits, so the caller must go on to load a brand or close the dialog.
bool CBrandManagerDlg::SettleChanges() {
    if (!changed_)
        return true;
    const int answer = ColourUi().MessageBoxId(this, kChangedQuestion, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES)
        return SaveBrand(brandIndex_); // the brand in memory belongs to the previous entry
    if (answer != IDNO)
        return false;
    // OnRenameBrand showed the new name in the combo box before it was saved, so declining has to
    // restore the text there.
    if (!nameBeforeRename_.isEmpty()) {
        combo_->setItemText(brandIndex_, nameBeforeRename_);
        nameBeforeRename_.clear();
    }
    changed_ = false;
    return true;
}

void CBrandManagerDlg::OnBrandChanged() {
    const int wanted = combo_->currentIndex();
    // The combo box has already moved while brandIndex_ still names the loaded brand, which is how
    // a refusal puts the old choice back.
    if (!SettleChanges()) {
        SelectCombo(brandIndex_);
        return;
    }
    const int previous = brandIndex_;
    try {
        LoadBrand(wanted);
    } catch (const std::exception &) {
        ColourUi().MessageBoxText(this, tr("This brand file cannot be read."), MB_OK | MB_ICONEXCLAMATION);
        SelectCombo(previous);
        LoadBrand(previous);
    }
}

bool CBrandManagerDlg::AcceptableBrandName(const QString &name) {
    if (IsValidBrandName(name))
        return true;
    ColourUi().MessageBoxText(
        this, tr("A brand name may not be empty or hold \"/\", \"\\\" or control characters."),
        MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CBrandManagerDlg::AcceptableFlossName(const QString &name) {
    if (IsValidFlossName(name))
        return true;
    ColourUi().MessageBoxText(this, tr("A floss name may not hold a comma or a line break."),
                              MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CBrandManagerDlg::OnNewBrand() {
    const std::optional<QString> name = ColourUi().RunBrandName(this, App().LoadString(kNewBrandName));
    if (!name)
        return;
    if (!AcceptableBrandName(*name))
        return;
    const QStringList folders = {App().Folders().brand, App().Folders().program};
    const QString path = FreeBrandPath(App().Folders().brand, *name, [&folders](const QString &candidate) {
        return FileExistsInAnyCase(candidate, folders);
    });
    if (path.isEmpty()) {
        ColourUi().MessageBoxText(this, tr("Every file name for the brand \"%1\" is taken.").arg(*name),
                                  MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A new brand starts with one floss, in keeping with OnDeleteFloss, which does not remove the
    // last one.
    CFlossColor white;
    white.name = App().LoadString(kWhiteName);
    white.number = 1;
    white.red = white.green = white.blue = 255;
    white.brandName = *name;
    try {
        CFlossBrand({white}, *name).Write(path);
    } catch (const std::exception &) {
        ColourUi().MessageBoxText(this, tr("The brand could not be saved to %1.").arg(path),
                                  MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // OnDeleteBrand may have recorded this file name; the file exists again, so the record goes.
    ForgetDeletedBrand(QFileInfo(path).fileName());
    brands_.push_back({*name, path});
    combo_->addItem(*name);
    combo_->setCurrentIndex(combo_->count() - 1);
    // Asks about unsaved edits to the brand shown before. If the user cancels there, the new brand
    // stays on disk and in the list but is not selected.
    OnBrandChanged();
}

int CBrandManagerDlg::SelectedFloss() const {
    const int selected = list_->GetSelected();
    return selected >= 0 && selected < static_cast<int>(flosses_.size()) ? selected : -1;
}

void CBrandManagerDlg::OnAddFloss() {
    if (brandIndex_ < 0)
        return;
    CFlossColor floss;
    floss.brandName = brandName_;
    floss.number = NextFlossNumber(flosses_);
    const std::optional<CFlossColor> added = ColourUi().RunFlossProperties(this, floss, flosses_);
    if (!added)
        return;
    if (!AcceptableFlossName(added->name))
        return;
    flosses_.push_back(*added);
    list_->AddColor(*added);
    changed_ = true;
    ShowSelectedColour();
    UpdateButtons();
}

void CBrandManagerDlg::OnEditFloss() {
    const int selected = SelectedFloss();
    if (selected < 0)
        return;
    const std::optional<CFlossColor> edited =
        ColourUi().RunFlossProperties(this, flosses_[static_cast<size_t>(selected)], flosses_);
    if (!edited)
        return;
    if (!AcceptableFlossName(edited->name))
        return;
    flosses_[static_cast<size_t>(selected)] = *edited;
    changed_ = true;
    list_->UpdateColor(selected, *edited);
    ShowSelectedColour();
    UpdateButtons();
}

void CBrandManagerDlg::OnDeleteFloss() {
    const int selected = SelectedFloss();
    if (selected < 0 || flosses_.size() < 2)
        return;
    flosses_.erase(flosses_.begin() + selected);
    changed_ = true;
    // Rebind the rows to the array, so every row shows and edits its own floss.
    list_->SetColors(static_cast<int>(flosses_.size()), &flosses_);
    // The row above the deleted one is selected: deleting row 3 selects row 2, and deleting row 0
    // selects the new row 0.
    list_->SetCurSel(std::max(0, selected - 1));
    ShowSelectedColour();
    UpdateButtons();
}

void CBrandManagerDlg::OnRenameBrand() {
    if (brandIndex_ < 0)
        return;
    const std::optional<QString> name = ColourUi().RunBrandName(this, brandName_);
    if (!name || *name == brandName_)
        return;
    if (!AcceptableBrandName(*name))
        return;
    // Keeps the last saved name through several renames: after A to B to C, a no in SettleChanges
    // puts A back.
    if (nameBeforeRename_.isEmpty())
        nameBeforeRename_ = brandName_;
    brandName_ = *name;
    changed_ = true;
    combo_->setItemText(brandIndex_, brandName_);
    SelectCombo(brandIndex_);
    UpdateButtons();
}

void CBrandManagerDlg::OnDeleteBrand() {
    if (brandIndex_ < 0)
        return;
    // Unsaved edits are not asked about, as they belong to the file being deleted. If the file
    // cannot be removed, nothing else changes.
    if (ColourUi().MessageBoxId(this, kDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const QString path = brands_[static_cast<size_t>(brandIndex_)].path;
    if (!QFile::remove(path))
        return;
    RememberDeletedBrand(QFileInfo(path).fileName());
    brands_.erase(brands_.begin() + brandIndex_);
    {
        const QSignalBlocker blocker(combo_);
        combo_->removeItem(brandIndex_);
    }
    // Otherwise a later no in SettleChanges would put the deleted brand's name on another entry.
    nameBeforeRename_.clear();
    // brandIndex_ is still the deleted position: deleting entry 2 shows entry 1, deleting entry 0
    // shows the new entry 0, and an empty list gives -1.
    const int next = brands_.empty() ? -1 : std::max(0, brandIndex_ - 1);
    SelectCombo(next);
    try {
        LoadBrand(next);
    } catch (const std::exception &) {
        ColourUi().MessageBoxText(this, tr("This brand file cannot be read."), MB_OK | MB_ICONEXCLAMATION);
        LoadBrand(-1);
    }
}

void CBrandManagerDlg::OnFlossSelected() {
    ShowSelectedColour();
    UpdateButtons();
}

void CBrandManagerDlg::ShowSelectedColour() {
    const int selected = SelectedFloss();
    if (selected < 0)
        return;
    const CFlossColor &floss = flosses_[static_cast<size_t>(selected)];
    swatch_->color = floss.Color();
    swatch_->update();
    stitch_->SetColor(floss.red, floss.green, floss.blue);
}

// Has to run after a change of brand, selection or floss count, since it reads all three. Save
// depends on a brand being loaded, not on changed_; New brand and Close are left alone and so work
// with no brand.
void CBrandManagerDlg::UpdateButtons() {
    const bool brand = brandIndex_ >= 0;
    for (QWidget *control : std::initializer_list<QWidget *>{deleteBrand_, rename_, addFloss_, save_})
        control->setEnabled(brand);
    const bool selected = brand && SelectedFloss() >= 0;
    edit_->setEnabled(selected);
    deleteFloss_->setEnabled(selected && flosses_.size() >= 2);
}

void CBrandManagerDlg::OnOK() {
    SaveBrand(brandIndex_);
}

void CBrandManagerDlg::OnCancel() {
    if (!SettleChanges())
        return;
    // Closes with Rejected even after a save, so the result code does not tell whether a file was
    // written.
    done(QDialog::Rejected);
}

CDlgButton &CBrandManagerDlg::Button(int id) const {
    return *findChild<CDlgButton *>(QString::number(id));
}

} // namespace lacewyn
