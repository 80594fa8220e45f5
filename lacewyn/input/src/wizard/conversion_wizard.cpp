/*
 * Runs the step-by-step dialog that turns a picture, or a new grid, into a stitch pattern.
 * CMyWizard keeps a list of pages, each with a load and an apply callback. Moving on writes the
 * current page into the document and then loads the next page from it, so the document carries the
 * data between pages. After each apply a combo box decides which view of the document is shown.
 * The floss page differs: it is loaded in full once and afterwards only has its picture renewed.
 * CPage2 and CPage3 translate between the document's parameters and the pages' value structs.
 */
#include <lacewyn/input/conversion_wizard.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/display_mode.h>
#include <lacewyn/document/work_area_refs.h>
#include <lacewyn/input/wizard_picture_pages.h>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>

#include <array>

namespace lacewyn {

namespace conversion_wizard_detail {

constexpr int kNextText = 103;
constexpr int kFinishText = 107;
constexpr int kStitchStep = 3;
// Runs parallel to kPreviewTexts: the position is the combo index in the picture wizard, so both
// arrays must keep the same order and length.
constexpr std::array<DisplayMode, 5> kPreviewModes{DISPLAY_PICTURE, DISPLAY_STITCHES, DISPLAY_SYMBOLS,
                                                   DISPLAY_BLOCKS, DISPLAY_BLOCKS_SYMBOLS};
constexpr std::array<const char *, 5> kPreviewTexts{"Initial picture", "Stitch pattern", "Symbol chart",
                                                    "Color blocks", "Colors block + symbols"};
// Where the pages lie: large enough for the largest of them.
constexpr QSize kFrameSize(640, 460);

} // namespace conversion_wizard_detail

namespace cwd = conversion_wizard_detail;

// The page becomes a child of the frame's parent, not of the frame, so the frame's geometry fits
// it unchanged. Clearing the minimum size lets it shrink to that rectangle.
void EmbedWizardPage(CTmHelpDlg &page, QWidget &frame) {
    page.setParent(frame.parentWidget(), Qt::Widget);
    page.SetNoBackground(true);
    page.setMinimumSize(0, 0);
    page.setGeometry(frame.geometry());
    page.hide();
}

int PreviewDisplayMode(int wizardMode, int previewIndex) {
    // The new-grid wizard drops the first combo entry, so its indexes sit one below the table: its
    // index 2 becomes entry 3, DISPLAY_BLOCKS. The -1 of a combo without a selection ends at
    // DISPLAY_PICTURE in both modes.
    const int entry = wizardMode == kNewGridWizard ? previewIndex + 1 : previewIndex;
    if (entry < 0 || entry >= static_cast<int>(cwd::kPreviewModes.size()))
        return DISPLAY_PICTURE;
    return cwd::kPreviewModes[static_cast<size_t>(entry)];
}

CPage1::CPage1(QWidget *parent) : CColors(kWizardTemplateId, parent) {}

CPage1::~CPage1() = default;

void CPage1::LoadFromDocument(CLacewyn40Doc &doc) {
    doc_ = &doc;
    SetDocument(&doc);
    RememberLoaded();
}

// The snapshot is taken again after the base class has initialised, so whatever that step does to
// the working parameters does not count as an edit.
void CPage1::OnInitDialog() {
    CColors::OnInitDialog();
    if (doc_)
        RememberLoaded();
}

void CPage1::RememberLoaded() {
    loaded_ = std::make_unique<CStitchParams>(Working().m_params);
}

// Leaves the floss choice and the snapshot behind HasEdits alone, which a full load would replace.
void CPage1::RenewPicture() {
    if (doc_)
        Working().m_pPicture = doc_->m_pPicture;
}

void CPage1::ApplyToDocument() {
    ApplyChanges();
}

bool CPage1::HasEdits() const {
    if (!loaded_)
        return false;
    // Starts from the snapshot and brings over only the floss fields, so a difference elsewhere in
    // the working parameters is not an edit.
    CStitchParams edited(*loaded_);
    CopyFlossChoice(Working().m_params, edited);
    return !(edited == *loaded_);
}

// These fields define the floss choice for HasEdits and for CWizardStitch::OnFinish; a new floss
// field is missed by both until it is copied here.
void CPage1::CopyFlossChoice(const CStitchParams &from, CStitchParams &to) {
    to.flosses = from.flosses;
    to.flossesChosen = from.flossesChosen;
    to.wantedColors = from.wantedColors;
    to.brandPath = from.brandPath;
    to.currentFloss = from.currentFloss;
    to.currentBrandFloss = from.currentBrandFloss;
}

SizePageValues CPage2::ValuesOf(const CLacewyn40Doc &doc) {
    return ValuesOf(doc, doc.m_params);
}

// Taking params separately lets a caller show a working copy that the document does not have yet;
// only the picture and the cell size come from the document.
SizePageValues CPage2::ValuesOf(const CLacewyn40Doc &doc, const CStitchParams &params) {
    SizePageValues values;
    values.horz = params.canvasWidth;
    values.vert = params.canvasHeight;
    values.left = params.margins[0];
    values.top = params.margins[1];
    values.right = params.margins[2];
    values.bottom = params.margins[3];
    values.horzRes = params.fabricAcross;
    values.vertRes = params.fabricDown;
    values.units = App().Options().prefUnits;
    values.hasPicture = static_cast<bool>(doc.m_pPicture);
    const QSize cell = doc.GetCellSize();
    if (values.hasPicture) {
        // Multiplying by the opposite cell side gives the proportions in stitches without
        // dividing. A picture of 300 by 200 with cells 10 wide and 20 high gives 6000 and 2000,
        // which is 3:1, the same as its 30 by 10 cells.
        values.propWidth = doc.m_pPicture->GetW() * cell.height();
        values.propHeight = doc.m_pPicture->GetH() * cell.width();
    } else {
        values.propWidth = params.canvasWidth * cell.height();
        values.propHeight = params.canvasHeight * cell.width();
        values.left = values.top = values.right = values.bottom = 0;
    }
    return values;
}

void CPage2::LoadFromDocument(CLacewyn40Doc &doc) {
    doc_ = &doc;
    page_->Load(ValuesOf(doc));
}

// False means there is no document or the page gave no values. Nothing is written before Read
// succeeds, so the parameters are then unchanged.
bool CPage2::ApplyToDocument() {
    if (!doc_)
        return false;
    const std::optional<SizePageValues> read = page_->Read();
    if (!read)
        return false;
    CStitchParams &params = doc_->m_params;
    params.canvasWidth = read->horz;
    params.canvasHeight = read->vert;
    // Left, top, right, bottom: the order in which ValuesOf reads them back.
    params.margins = {read->left, read->top, read->right, read->bottom};
    return true;
}

CanvasPageValues CPage3::ValuesOf(const CStitchParams &params) {
    return CanvasPageValues{.kind = params.canvasKind,
                            .units = App().Options().prefUnits,
                            .horzRes = params.fabricAcross,
                            .vertRes = params.fabricDown,
                            .color =
                                QColor(params.canvasColor[0], params.canvasColor[1], params.canvasColor[2])};
}

void CPage3::LoadFromDocument(CLacewyn40Doc &doc) {
    doc_ = &doc;
    page_->Load(ValuesOf(doc.m_params));
}

void CPage3::ApplyToDocument() {
    if (!doc_)
        return;
    const CanvasPageValues read = page_->Read();
    CStitchParams &params = doc_->m_params;
    params.fabricAcross = read.horzRes;
    params.fabricDown = read.vertRes;
    params.canvasKind = read.kind;
    params.canvasColor = {static_cast<uint8_t>(read.color.red()), static_cast<uint8_t>(read.color.green()),
                          static_cast<uint8_t>(read.color.blue())};
    // Comes last, so that the new fabric counts, kind and color are in place when the bitmaps are
    // built.
    params.BuildStitchBitmaps();
}

// Holds the stitch kind at 0 while the object lives; the destructor puts the old kind back,
// overwriting any kind written to the document in between.
FullCrossWhileOpen::FullCrossWhileOpen(CLacewyn40Doc &doc) : doc_(doc), saved_(doc.m_params.stitchKind) {
    doc.m_params.stitchKind = 0;
}

FullCrossWhileOpen::~FullCrossWhileOpen() {
    doc_.m_params.stitchKind = saved_;
}

CMyWizard::CMyWizard(CLacewyn40Doc &doc, int mode, WizardHost &host, QWidget *parent)
    : CTmHelpDlg(kWizardTemplate, parent), doc_(doc), mode_(mode), host_(host), fullCross_(doc),
      frame_(new QFrame(this)), preview_(new QComboBox(this)),
      apply_(new CDlgButton(QStringLiteral("&Apply"), this)),
      next_(new CDlgButton(QStringLiteral("&Next >"), this)),
      close_(new CDlgButton(QStringLiteral("Close"), this)),
      prev_(new CDlgButton(QStringLiteral("< &Prev"), this)) {
    frame_->setObjectName(QString::number(kWizardFrameId));
    frame_->setFixedSize(cwd::kFrameSize);
    preview_->setObjectName(QString::number(kPreviewComboId));
    for (const char *text : cwd::kPreviewTexts)
        preview_->addItem(QString::fromLatin1(text));
    apply_->setObjectName(QString::number(kWizardApplyId));
    next_->setObjectName(QString::number(kWizardNextId));
    close_->setObjectName(QString::number(kWizardCloseId));
    prev_->setObjectName(QString::number(kWizardPrevId));
    // An auto-default button takes over the Enter key when it has the focus; without that, Enter
    // stays with Next.
    for (CDlgButton *button : {apply_, close_, prev_})
        button->setAutoDefault(false);
    next_->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(frame_, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(preview_);
    row->addStretch(1);
    for (CDlgButton *button : {apply_, prev_, next_, close_})
        row->addWidget(button);
    layout->addLayout(row, 1, 0);
    // Places the frame now, because BuildPages copies its geometry into the pages.
    layout->activate();

    connect(apply_, &QPushButton::clicked, this, &CMyWizard::OnApply);
    connect(next_, &QPushButton::clicked, this, &CMyWizard::OnNext);
    connect(prev_, &QPushButton::clicked, this, &CMyWizard::OnPrev);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Qt sends activated only for a choice by the user, so the index set in OnInitDialog does not
    // redraw the document.
    connect(preview_, &QComboBox::activated, this, &CMyWizard::OnPreviewChanged);
    BuildPages();
}

CMyWizard::~CMyWizard() = default;

// The order of the push_back calls is the page order: Adjust, Filter, size, canvas and floss in
// the picture wizard, the last three in the new-grid wizard. OnPrev relies on it when it takes
// index 1 for Filter.
void CMyWizard::BuildPages() {
    if (mode_ == kPictureWizard) {
        adjust_ = new CAdjustImage(this);
        filter_ = new CFilterImage(this);
        for (CTmHelpDlg *page : {static_cast<CTmHelpDlg *>(adjust_), static_cast<CTmHelpDlg *>(filter_)})
            EmbedWizardPage(*page, *frame_);
        pages_.push_back({adjust_, [this] { adjust_->LoadFromDocument(doc_); },
                          [this] { adjust_->ApplyToDocument(); }, true});
        pages_.push_back({filter_, [this] { filter_->LoadFromDocument(doc_); },
                          [this] { filter_->ApplyToDocument(); }, true});
    }
    page2_ = std::make_unique<CPage2>(host_.MakeStitchSizePage(*frame_));
    page3_ = std::make_unique<CPage3>(host_.MakeCanvasPage(*frame_));
    page1_ = new CPage1(this);
    EmbedWizardPage(*page1_, *frame_);
    for (CTmHelpDlg *page : {&page2_->Dialog(), &page3_->Dialog()})
        EmbedWizardPage(*page, *frame_);
    pages_.push_back({&page2_->Dialog(), [this] { page2_->LoadFromDocument(doc_); },
                      [this] { page2_->ApplyToDocument(); }, false});
    pages_.push_back({&page3_->Dialog(), [this] { page3_->LoadFromDocument(doc_); },
                      [this] { page3_->ApplyToDocument(); }, false});
    pages_.push_back(
        {page1_, [this] { page1_->RenewPicture(); }, [this] { page1_->ApplyToDocument(); }, false});
}

void CMyWizard::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    // A repeated call must stop here, as it would remove another preview entry and jump back to
    // the first page.
    if (initialised_)
        return;
    initialised_ = true;
    if (mode_ == kPictureWizard) {
        initialPicture_ = SharedCopy(doc_.m_pPicture);
        adjust_->LoadFromDocument(doc_);
        filter_->LoadFromDocument(doc_);
    }
    page2_->LoadFromDocument(doc_);
    page3_->LoadFromDocument(doc_);
    page1_->LoadFromDocument(doc_);
    if (mode_ == kNewGridWizard) {
        // Removing "Initial picture" moves the other entries down by one, which PreviewDisplayMode
        // allows for; index 2 is then "Color blocks".
        preview_->removeItem(0);
        preview_->setCurrentIndex(2);
    }
    current_ = 0;
    ShowCurrentPage();
    next_->setFocus();
}

void CMyWizard::ShowCurrentPage() {
    // text ids: 103, 107
    next_->setText(App().LoadString(IsLast() ? cwd::kFinishText : cwd::kNextText));
    prev_->setVisible(current_ > 0);
    // Loading on each visit, before the page is shown, lets it pick up what other pages have
    // applied.
    if (const auto &load = pages_[current_].load)
        load();
    for (int index = 0; index < PageCount(); ++index) {
        CTmHelpDlg *page = pages_[index].dialog;
        if (index == current_) {
            page->setGeometry(frame_->geometry());
            page->show();
            page->raise();
            setWindowTitle(page->windowTitle());
        } else {
            page->hide();
        }
    }
    update();
}

void CMyWizard::ShowPreview() {
    switch (PreviewDisplayMode(mode_, preview_->currentIndex())) {
    case DISPLAY_PICTURE:
        doc_.ShowInitialPicture(true, true);
        break;
    case DISPLAY_STITCHES:
        doc_.ShowStitchPattern(true, true);
        break;
    case DISPLAY_SYMBOLS:
        doc_.ShowSymbolChart(true, true);
        break;
    case DISPLAY_BLOCKS:
        doc_.ShowColorBlocks(true, true);
        break;
    default:
        doc_.ShowColorBlocksWithSymbols(true, true);
        break;
    }
}

void CMyWizard::OnApply() {
    const Page &page = pages_[current_];
    // A page that refuses its values has said why; the wizard goes on regardless.
    page.apply();
    // Only the picture wizard has picture pages, so index 0 means "Initial picture" here.
    if (page.picturePage && preview_->currentIndex() == 0)
        doc_.UpdateAllViews();
    // The stitch planes predate the values just applied, so they are dropped before the preview is
    // shown.
    if (doc_.m_pStitchImage) {
        doc_.m_pStitchImage = nullptr;
        doc_.m_pSecondPlane = nullptr;
    }
    ShowPreview();
    doc_.ZoomViewsToHalf();
}

void CMyWizard::OnNext() {
    if (!IsLast()) {
        OnApply();
        ++current_;
        ShowCurrentPage();
        return;
    }
    // The new-grid wizard keeps the document's picture.
    if (mode_ == kPictureWizard)
        doc_.m_pPicture = SharedCopy(filter_->CurrentPicture());
    doc_.UpdateAllViews();
    doc_.GoToStep(cwd::kStitchStep);
    OnApply();
    // OnApply has cleared the stitch image, and the picture preview may not have made a new one;
    // only then are the color blocks requested as well.
    if (mode_ == kPictureWizard && preview_->currentIndex() == 0 && !doc_.m_pStitchImage)
        doc_.ShowColorBlocks(false, true);
    QDialog::done(QDialog::Accepted);
}

void CMyWizard::OnPrev() {
    if (current_ == 0)
        return;
    // Filter's picture does not reach the document on this path. The following Next applies
    // Adjust's picture again and reloads Filter from the document.
    if (initialPicture_ && mode_ == kPictureWizard && current_ == 1) {
        // Back to Adjust Image as it was left: nothing applied or reloaded.
        current_ = 0;
        setWindowTitle(adjust_->windowTitle());
        adjust_->setGeometry(frame_->geometry());
        adjust_->show();
        filter_->hide();
        return;
    }
    OnApply();
    --current_;
    ShowCurrentPage();
}

void CMyWizard::OnPreviewChanged() {
    ShowPreview();
    doc_.ZoomViewsToHalf();
}

// The wizard is a local object, so its destructor restores the stitch kind before this returns,
// however the dialog was closed.
void RunPictureWizard(CLacewyn40Doc &doc, WizardHost &host) {
    CMyWizard wizard(doc, kPictureWizard, host, host.MainWindow());
    wizard.exec();
}

void RunNewGridWizard(CLacewyn40Doc &doc, WizardHost &host) {
    CMyWizard wizard(doc, kNewGridWizard, host, host.MainWindow());
    wizard.exec();
}

} // namespace lacewyn
