/*
 * Edits a floss list on working_, a private copy of the document made by SetDocument, and touches
 * the live doc_ only when the user applies. The brand, add, delete, load and symbol actions change
 * working_->m_params, and most end in RefreshList, which brings the list, symbol, count and
 * buttons into line. ApplyChanges copies the chosen values to doc_, fits the chart to the new
 * flosses and redraws the views. notApplied_ tells whether an undo step has been pushed yet, and
 * so whether Cancel has anything to take back.
 */
#include <lacewyn/colourui/colors_dlg.h>

#include "control_ids.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/colour_dialog_rules.h>
#include <lacewyn/colourui/colour_rules.h>
#include <lacewyn/colourui/colour_ui_services.h>
#include <lacewyn/colourui/colours_list.h>
#include <lacewyn/colourui/great_sel_color_button.h>
#include <lacewyn/colourui/one_symbol.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/floss_brand.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lacewyn {
namespace {

constexpr int kDescriptionString = 115;
constexpr int kWantedLabelString = 127;
constexpr int kSavePaletteTitle = 10;
constexpr int kLoadPaletteTitle = 11;
constexpr int kPalettesFolderString = 191;
constexpr int kMaxListFlosses = 256;
const QString kPaletteExtension = QStringLiteral("pal");

const KvWA2000::ReadWA *PictureOf(const CLacewyn40Doc &doc) {
    return doc.m_pPicture ? doc.m_pPicture.get() : nullptr;
}

} // namespace

CColors::CColors(CLacewyn40Doc *doc, QWidget *parent) : CTmHelpDlg(kTemplateId, parent) {
    BuildControls();
    SetDocument(doc);
}

// Leaves working_ null. SetDocument must be called before the dialog is of use; until then
// OnInitDialog runs the base class and nothing more.
CColors::CColors(int templateId, QWidget *parent) : CTmHelpDlg(templateId, parent) {
    BuildControls();
    for (QWidget *button : std::initializer_list<QWidget *>{ok_, cancel_, apply_})
        button->hide();
}

CColors::~CColors() = default;

// doc must not be null, as it is copied here. A second call replaces the working copy and drops
// edits not yet applied. The opening brand path is kept so that ApplyChanges can tell whether the
// brand was changed.
void CColors::SetDocument(CLacewyn40Doc *doc) {
    doc_ = doc;
    working_ = std::make_unique<CLacewyn40Doc>(*doc);
    working_->m_bChartEdited = doc->m_bChartEdited;
    openingBrandPath_ = doc->m_params.brandPath;
}

void CColors::BuildControls() {
    setWindowTitle(QStringLiteral("Floss Colors"));
    addCustom_ = Named(new CDlgButton(QStringLiteral("Add &custom..."), this), 1205);
    apply_ = Named(new CDlgButton(QStringLiteral("A&pply"), this), 1262);
    save_ = Named(new CDlgButton(QStringLiteral("&Save..."), this), 1193);
    load_ = Named(new CDlgButton(QStringLiteral("&Load..."), this), 1194);
    forBrand_ = Named(new CDlgButton(QStringLiteral("For bra&nd"), this), 1213);
    delete_ = Named(new CDlgButton(QStringLiteral("&Delete"), this), 1207);
    add_ = Named(new CDlgButton(QStringLiteral("&Add..."), this), 1204);
    forPicture_ = Named(new CDlgButton(QStringLiteral("For &picture"), this), 1101);
    ok_ = Named(new CDlgButton(QStringLiteral("OK"), this), 1);
    cancel_ = Named(new CDlgButton(QStringLiteral("Cancel"), this), 2);
    symbol_ = Named(new COneSymbol(this), 1195);
    list_ = Named(new CGreatSelColorButton(this), 1136);
    wanted_ = Named(new QLineEdit(this), 1000);
    up_ = Named(new QToolButton(this), 1004);
    down_ = new QToolButton(this);
    brandCombo_ = Named(new QComboBox(this), 1103);
    viewDetails_ = Named(new CDlgCheckBtn(QStringLiteral("View &Details"), this), 1189);
    brandCount_ = Named(new QLabel(this), 1105);
    wantedLabel_ = Named(new QLabel(this), 1098);
    flossCount_ = Named(new QLabel(this), 1097);
    info_ = Named(new QLabel(this), 1144);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    symbol_->setFixedSize(32, 32);
    list_->setMinimumSize(360, 220);
    viewDetails_->SetCheck(1);

    auto *layout = new QGridLayout(this);
    auto *brandLabel = new QLabel(QStringLiteral("Floss &brand:"), this);
    brandLabel->setBuddy(brandCombo_);
    layout->addWidget(brandLabel, 0, 0);
    layout->addWidget(brandCombo_, 0, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Colors in Brand:"), this), 0, 3);
    layout->addWidget(brandCount_, 0, 4);
    layout->addWidget(wantedLabel_, 1, 0, 1, 2);
    auto *box = new QHBoxLayout;
    box->addWidget(wanted_);
    box->addWidget(up_);
    box->addWidget(down_);
    layout->addLayout(box, 1, 2);
    layout->addWidget(forPicture_, 1, 3);
    layout->addWidget(forBrand_, 1, 4);
    layout->addWidget(list_, 2, 0, 5, 3);
    layout->addWidget(add_, 2, 3);
    layout->addWidget(addCustom_, 3, 3);
    layout->addWidget(delete_, 4, 3);
    layout->addWidget(symbol_, 5, 3);
    layout->addWidget(viewDetails_, 2, 4);
    layout->addWidget(save_, 3, 4);
    layout->addWidget(load_, 4, 4);
    layout->addWidget(new QLabel(QStringLiteral("Number of colors:"), this), 7, 0);
    layout->addWidget(flossCount_, 7, 1);
    layout->addWidget(info_, 8, 0, 1, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    layout->addLayout(buttons, 9, 0, 1, 5);
    ok_->setDefault(true);

    connect(brandCombo_, &QComboBox::activated, this, &CColors::OnBrandChanged);
    connect(forPicture_, &QAbstractButton::clicked, this, &CColors::OnForPicture);
    connect(forBrand_, &QAbstractButton::clicked, this, &CColors::OnForBrand);
    connect(list_, &CGreatSelColorButton::clicked, this, &CColors::OnColorClicked);
    connect(add_, &QAbstractButton::clicked, this, &CColors::OnAdd);
    connect(addCustom_, &QAbstractButton::clicked, this, &CColors::OnAddCustom);
    connect(delete_, &QAbstractButton::clicked, this, &CColors::OnDelete);
    connect(viewDetails_, &QAbstractButton::clicked, this, &CColors::OnViewDetails);
    connect(save_, &QAbstractButton::clicked, this, &CColors::OnSave);
    connect(load_, &QAbstractButton::clicked, this, &CColors::OnLoad);
    connect(symbol_, &QAbstractButton::clicked, this, &CColors::OnSymbol);
    connect(apply_, &QAbstractButton::clicked, this, &CColors::OnApply);
    connect(ok_, &QAbstractButton::clicked, this, &CColors::OnOK);
    connect(cancel_, &QAbstractButton::clicked, this, &CColors::OnCancel);
    connect(up_, &QAbstractButton::clicked, this, [this] { StepWanted(1); });
    connect(down_, &QAbstractButton::clicked, this, [this] { StepWanted(-1); });
}

void CColors::OnInitDialog() {
    if (!working_) { // a wizard page whose document is not set yet
        CTmHelpDlg::OnInitDialog();
        return;
    }
    // The box is filled first because OnBrandChanged, called below when no flosses are chosen yet,
    // reads the wanted number from it.
    SetWantedBox(working_->m_params.wantedColors);
    CTmHelpDlg::OnInitDialog();
    list_->CreateChildren();
    list_->ShowList(viewDetails_->GetCheck() != 0);
    // The current floss follows its floss through a header sort of the list.
    QHeaderView *header = list_->List()->header();
    // The press comes before the click, so the floss is saved while the index still points to it,
    // then looked up by value once the click has arrived. If the floss at index 3 has moved to
    // index 7, currentFloss becomes 7.
    connect(header, &QHeaderView::sectionPressed, this, [this] {
        const FlossArray &flosses = working_->m_params.flosses;
        const int current = working_->m_params.currentFloss;
        if (current >= 0 && current < static_cast<int>(flosses.size()))
            currentBeforeSort_ = flosses[static_cast<size_t>(current)];
    });
    connect(header, &QHeaderView::sectionClicked, this, [this] {
        const FlossArray &flosses = working_->m_params.flosses;
        const auto found = std::ranges::find(flosses, currentBeforeSort_);
        if (found != flosses.end())
            working_->m_params.currentFloss = static_cast<int>(found - flosses.begin());
    });

    brands_ = ListBrands(App().Folders().brand);
    {
        const QSignalBlocker blocker(brandCombo_);
        brandCombo_->clear();
        for (const BrandEntry &brand : brands_)
            brandCombo_->addItem(brand.name);
        // FindBrand gives -1 for a brand path that is not in the list, and the first brand is then
        // shown.
        brandCombo_->setCurrentIndex(
            brands_.empty() ? -1 : std::max(0, FindBrand(brands_, working_->m_params.brandPath)));
    }
    // A document with chosen flosses keeps them and its brand path; the brand is loaded for its
    // count and the upper limit. Otherwise OnBrandChanged also stores the path and picks a first
    // set of flosses.
    if (working_->m_params.flossesChosen) {
        brandIndex_ = brandCombo_->currentIndex();
        if (LoadBrand(brandIndex_)) {
            brandCount_->setText(QString::number(BrandCount()));
            rangeTop_ = std::min(BrandCount(), kMaxListFlosses);
        }
        RefreshList();
    } else {
        OnBrandChanged();
    }
    forPicture_->setEnabled(PictureOf(*working_) != nullptr);
    delete_->setEnabled(false);
    UpdateOkButtons();
}

// Fails in two ways. An index outside the list clears brand_, while an unreadable file shows a
// message and leaves brand_ alone, because the assignment is not reached when the constructor
// throws.
bool CColors::LoadBrand(int index) {
    if (index < 0 || index >= static_cast<int>(brands_.size())) {
        brand_.reset();
        return false;
    }
    try {
        brand_ = std::make_unique<CFlossBrand>(brands_[static_cast<size_t>(index)].path);
        return true;
    } catch (const std::exception &) {
        ColourUi().MessageBoxText(this, tr("This brand file cannot be read."), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}

int CColors::BrandCount() const {
    return brand_ ? brand_->Count() : 0;
}

void CColors::OnBrandChanged() {
    const int wanted = brandCombo_->currentIndex();
    if (wanted < 0)
        return;
    // Moved aside so that a brand that cannot be read can be undone. brandIndex_ is not updated
    // until the load succeeds, so it still gives the combo box position to return to.
    std::unique_ptr<CFlossBrand> previous = std::move(brand_);
    if (!LoadBrand(wanted)) {
        brand_ = std::move(previous); // keep the brand before; nothing else changes
        const QSignalBlocker blocker(brandCombo_);
        brandCombo_->setCurrentIndex(brandIndex_);
        return;
    }
    brandIndex_ = wanted;
    CStitchParams &params = working_->m_params;
    params.brandPath = brand_->Path();
    const int count = BrandCount();
    brandCount_->setText(QString::number(count));
    const int wantedColours = LimitWantedColours(WantedBox(), count);
    SetWantedBox(wantedColours);
    // A brand of 500 flosses gives 256 and one of 120 gives 120. The label shows this number and
    // StepWanted stops at it.
    rangeTop_ = std::min(count, kMaxListFlosses);
    wantedLabel_->setText(FormatPrintf(App().LoadString(kWantedLabelString), {QString::number(rangeTop_)}));
    // Flosses already chosen survive a change of brand; then just the path, the counts and the
    // wanted number change.
    if (!params.flossesChosen) {
        if (const KvWA2000::ReadWA *picture = PictureOf(*working_))
            params.ChooseColorsForPicture(wantedColours, picture);
        else
            params.ChooseColorsForBrand(wantedColours);
        RefreshList();
    }
    UpdateOkButtons();
}

void CColors::OnForPicture() {
    const KvWA2000::ReadWA *picture = PictureOf(*working_);
    if (picture == nullptr)
        return;
    const int wanted = LimitWantedColours(WantedBox(), BrandCount());
    SetWantedBox(wanted);
    working_->m_params.wantedColors = wanted;
    working_->m_params.ChooseColorsForPicture(wanted, picture);
    RefreshList();
}

void CColors::OnForBrand() {
    // No brand count is passed as a limit here, unlike in OnForPicture, and the box keeps the text
    // as typed.
    const int wanted = LimitWantedColours(WantedBox(), std::nullopt);
    working_->m_params.wantedColors = wanted;
    working_->m_params.ChooseColorsForBrand(wanted);
    RefreshList();
}

// Call after a change to the working flosses. The selection is read before SetColors and put back
// if that row still exists; the symbol is looked up last, so it belongs to the row that is
// selected in the end.
void CColors::RefreshList() {
    FlossArray &flosses = working_->m_params.flosses;
    const int count = static_cast<int>(flosses.size());
    const int selected = list_->GetCurSel();
    list_->SetColors(count, &flosses);
    if (selected >= 0 && selected < count)
        list_->SetCurSel(selected);
    const int shown = SelectedFloss();
    symbol_->SetSymbol(shown >= 0 ? flosses[static_cast<size_t>(shown)].symbol : -1);
    flossCount_->setText(QString::number(count));
    UpdateOkButtons();
}

void CColors::UpdateOkButtons() {
    // With no flosses the chart's cells would name none.
    const bool any = !working_->m_params.flosses.empty();
    ok_->setEnabled(any);
    apply_->setEnabled(any);
}

int CColors::SelectedFloss() const {
    const int count = static_cast<int>(working_->m_params.flosses.size());
    // Keeps a stale row inside the array: row 5 with four flosses left gives 3, and an empty array
    // gives -1.
    return std::min(list_->GetCurSel(), count - 1);
}

void CColors::OnColorClicked() {
    const int selected = SelectedFloss();
    if (selected < 0) {
        delete_->setEnabled(false);
        symbol_->SetSymbol(-1);
        return;
    }
    const FlossArray &flosses = working_->m_params.flosses;
    const CFlossColor &floss = flosses[static_cast<size_t>(selected)];
    // One floss must remain, the same rule that OnDelete checks again.
    delete_->setEnabled(flosses.size() > 1);
    info_->setText(FlossDescription(App().LoadString(kDescriptionString), floss));
    symbol_->SetSymbol(floss.symbol);
}

// Appends the floss and selects it. A floss already in the list, or one beyond the limit of 256,
// is dropped without a message. The symbol is chosen before the push, so the one the floss came
// with does not count among those in use.
void CColors::AddFloss(CFlossColor floss) {
    FlossArray &flosses = working_->m_params.flosses;
    if (flosses.size() >= static_cast<size_t>(kMaxListFlosses) ||
        std::ranges::find(flosses, floss) != flosses.end())
        return;
    floss.symbol = LowestUnusedSymbol(flosses);
    flosses.push_back(std::move(floss));
    // The first refresh creates the new row so that it can be selected; the second shows that
    // row's symbol.
    RefreshList();
    list_->SetCurSel(static_cast<int>(flosses.size()) - 1);
    RefreshList();
}

void CColors::OnAdd() {
    const CStitchParams params(working_->m_params);
    if (const std::optional<CFlossColor> floss =
            ColourUi().RunSelectBrandColor(this, working_.get(), &params))
        AddFloss(*floss);
}

void CColors::OnAddCustom() {
    const auto custom =
        std::ranges::find_if(brands_, [](const BrandEntry &brand) { return IsCustomBrandPath(brand.path); });
    // The folder and file name are joined as plain text, so the folder must end in a separator. A
    // file that cannot be read leaves threads empty and the dialog still opens.
    const QString path =
        custom != brands_.end() ? custom->path : App().Folders().brand + QStringLiteral("Custom.dat");
    FlossArray threads;
    try {
        threads = CFlossBrand(path).Flosses();
    } catch (const std::exception &) {
        // No custom threads yet.
    }
    std::optional<CFlossColor> thread = ColourUi().RunCustomThread(this, working_.get(), threads);
    if (!thread)
        return;
    thread->brandPath = path;
    AddFloss(*thread);
}

void CColors::OnDelete() {
    FlossArray &flosses = working_->m_params.flosses;
    const int selected = SelectedFloss();
    if (selected < 0 || flosses.size() < 2)
        return;
    flosses.erase(flosses.begin() + selected);
    const int count = static_cast<int>(flosses.size());
    CStitchParams &params = working_->m_params;
    // Keeps currentFloss on its floss where it can. Deleting row 2 turns a current 5 into 4 and
    // leaves a current 1 alone; a current 2 then names the floss that moved up. If the last of
    // five rows is deleted while current, 4 is clamped to 3.
    params.currentFloss = std::clamp(
        params.currentFloss > selected ? params.currentFloss - 1 : params.currentFloss, 0, count - 1);
    list_->SetColors(count, &flosses);
    list_->SetCurSel(std::min(selected, count - 1));
    RefreshList();
    delete_->setEnabled(count > 1);
}

void CColors::OnViewDetails() {
    list_->ShowList(viewDetails_->GetCheck() != 0);
}

void CColors::OnSave() {
    const std::optional<QString> path = ColourUi().RunNamedFileChooser(
        this, kSavePaletteTitle, App().LoadString(kPalettesFolderString), kPaletteExtension, 0, palettePath_);
    // The first argument chooses the direction, 0 here to save and 1 in OnLoad to read; a result
    // of 0 means failure.
    if (path && working_->m_params.SerializeColorSetFile(0, *path) == 0)
        ColourUi().MessageBoxText(this, tr("The palette could not be saved to %1.").arg(*path),
                                  MB_OK | MB_ICONEXCLAMATION);
}

void CColors::OnLoad() {
    const std::optional<QString> path = ColourUi().RunNamedFileChooser(
        this, kLoadPaletteTitle, App().LoadString(kPalettesFolderString), kPaletteExtension, 1, palettePath_);
    if (!path)
        return;
    // Read into a copy, so a bad file leaves the list as it was.
    CStitchParams loaded(working_->m_params);
    if (loaded.SerializeColorSetFile(1, *path) == 0) {
        ColourUi().MessageBoxText(this, tr("The palette %1 cannot be read.").arg(*path),
                                  MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only the flosses and the chosen flag are taken from the loaded copy; the brand path and
    // wanted number stay. The current index is fitted to the new length: 12 with eight loaded
    // flosses becomes 7, and an empty palette gives 0.
    working_->m_params.flosses = loaded.flosses;
    working_->m_params.flossesChosen = loaded.flossesChosen;
    working_->m_params.currentFloss =
        std::clamp(working_->m_params.currentFloss, 0, std::max(0, loaded.FlossCount() - 1));
    RefreshList();
    palettePath_ = *path;
}

void CColors::OnSymbol() {
    const int selected = SelectedFloss();
    if (symbol_->Symbol() < 0 || selected < 0)
        return;
    FlossArray &flosses = working_->m_params.flosses;
    // Works on the array itself, and a swap can change another floss's symbol as well as the
    // selected one.
    if (ColourUi().RunSymbols(this, flosses, selected))
        symbol_->SetSymbol(flosses[static_cast<size_t>(selected)].symbol);
}

int CColors::WantedBox() const {
    bool ok = false;
    const int value = wanted_->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void CColors::SetWantedBox(int value) {
    wanted_->setText(QString::number(value));
}

void CColors::StepWanted(int delta) {
    // Text that is no number reads as 0, so a step up from it gives 2. The inner max keeps the
    // upper bound from falling below the lower, which std::clamp does not allow, when no brand is
    // loaded and rangeTop_ is still small.
    SetWantedBox(std::clamp(WantedBox() + delta, 2, std::max(2, rangeTop_)));
}

void CColors::OnApply() {
    ApplyChanges();
}

void CColors::ApplyChanges() {
    if (doc_ == nullptr)
        return;
    // Only the first apply pushes an undo step, and it does so before the parameters change. Later
    // applies share that step, so the single Undo in OnCancel covers them all.
    if (notApplied_) {
        doc_->PushUndo();
        notApplied_ = false;
    }
    // Taken before the overwrite, because RematchLayerColors needs the old parameters alongside
    // the new ones.
    const CStitchParams old(doc_->m_params);
    CStitchParams &params = doc_->m_params;
    const CStitchParams &chosen = working_->m_params;
    params.flossesChosen = chosen.flossesChosen;
    params.wantedColors = chosen.wantedColors;
    params.flosses = chosen.flosses;
    params.currentFloss = chosen.currentFloss;
    params.currentBrandFloss = chosen.currentBrandFloss;
    params.brandPath = chosen.brandPath;
    // The current indexes were made for the brand the dialog opened with, so another brand starts
    // at the first floss with no brand floss selected. openingBrandPath_ does not move with an
    // apply, so a later apply resets them again.
    if (params.brandPath != openingBrandPath_) {
        params.currentFloss = 0;
        params.currentBrandFloss = -1;
    }
    // In this mode the layers are rematched without converting the picture again. Otherwise the
    // picture is converted first, and the rematch has to wait for the stitch image that this
    // leaves.
    if (doc_->GetCanvasChangeMode() == 2) {
        doc_->RematchLayerColors(old, true);
    } else {
        if (!params.flossesChosen) {
            const int wanted = std::min(params.wantedColors, kMaxListFlosses);
            if (const KvWA2000::ReadWA *picture = PictureOf(*doc_))
                params.ChooseColorsForPicture(wanted, picture);
            else
                params.ChooseColorsForBrand(wanted);
            // Still no flosses, so there is nothing to convert with. The undo step has been pushed
            // by now, so Cancel calls Undo after this early return too.
            if (!params.flossesChosen)
                return;
        }
        doc_->ConvertPicture(true);
        if (!doc_->m_pStitchImage)
            return;
        doc_->RematchLayerColors(old, false);
    }
    // The bitmaps are built from the new flosses before they are scaled, and the views are updated
    // after both, so that they draw with the new colours.
    params.WriteSettings();
    params.BuildStitchBitmaps();
    doc_->ScaleCellBitmaps();
    doc_->RefreshColors();
    doc_->UpdateAllViews();
    doc_->UpdatePalettes();
}

void CColors::OnOK() {
    // After an earlier Apply this applies again within the same undo step. The dialog closes even
    // if ApplyChanges returned early.
    OnApply();
    accept();
}

void CColors::OnCancel() {
    // Without an apply the document was not touched, and an Undo would take back some earlier
    // change of the user's.
    if (!notApplied_ && doc_ != nullptr) {
        doc_->Undo();
        doc_->UpdateAllViews();
    }
    QDialog::reject();
}

QString CColors::Text(int id) const {
    if (const auto *label = findChild<QLabel *>(QString::number(id)))
        return label->text();
    if (const auto *edit = findChild<QLineEdit *>(QString::number(id)))
        return edit->text();
    return {};
}

// id must belong to a control of this dialog, since the result of the search is dereferenced
// directly; Text returns an empty string for an unknown id.
QWidget &CColors::Control(int id) const {
    return *findChild<QWidget *>(QString::number(id));
}

} // namespace lacewyn
