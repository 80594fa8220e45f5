/*
 * Shows the stitch settings as four tabbed pages that edit a working copy of the document's
 * parameters. Leaving a tab commits its page to that copy, and entering one loads the page from
 * it, so pages see each other's changes. The floss page stands apart, with its own working
 * parameters that go straight to the document. Finish merges both into the document, while Close
 * keeps only the floss edits.
 */
#include <lacewyn/input/stitch_settings_sheet.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>

#include <array>

namespace lacewyn {

namespace stitch_sheet_detail {

constexpr int kStitchStep = 3;

} // namespace stitch_sheet_detail

namespace ssd = stitch_sheet_detail;

CWizardStitch::CWizardStitch(CLacewyn40Doc &doc, WizardHost &host, int templateId, QWidget *parent)
    : CTmHelpDlg(templateId, parent), doc_(doc), host_(host), working_(doc.m_params),
      hasPicture_(static_cast<bool>(doc.m_pPicture)), units_(App().Options().prefUnits),
      tabs_(new CPaletteTab(templateId == kStitchSheetTemplate, this)), frame_(new QWidget(this)),
      page1_(new CPage1(this)) {
    setWindowTitle(QStringLiteral("Stitch work settings"));
    tabs_->setObjectName(QString::number(kSheetTabsId));
    frame_->setObjectName(QString::number(kWizardFrameId));
    auto *finish = new CDlgButton(QStringLiteral("Finish"), this);
    finish->setObjectName(QStringLiteral("1"));
    finish->setDefault(true);
    auto *close = new CDlgButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("2"));
    close->setAutoDefault(false);
    auto *layout = new QGridLayout(this);
    layout->addWidget(tabs_, 0, 0);
    // The frame takes what the template's size leaves under the tabs.
    layout->addWidget(frame_, 1, 0);
    layout->setRowStretch(1, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(finish);
    row->addWidget(close);
    layout->addLayout(row, 2, 0);

    page2_ = std::make_unique<CPage2>(host_.MakeStitchSizePage(*frame_));
    page3_ = std::make_unique<CPage3>(host_.MakeCanvasPage(*frame_));
    page4_ = std::make_unique<CPage4>(host_.MakeStitchKindPage(*frame_));
    // The position here is the tab number that CurrentPage, Load and Commit switch on, so the
    // orders must agree.
    const std::array<CTmHelpDlg *, 4> pages{page1_, &page2_->Dialog(), &page3_->Dialog(), &page4_->Dialog()};
    QSize room;
    for (CTmHelpDlg *page : pages) {
        tabs_->addTab(page->windowTitle().left(64));
        // Grows to the largest width and height among the pages, so the frame can hold each of
        // them.
        room = room.expandedTo(page->sizeHint());
    }
    frame_->setMinimumSize(room);
    // Laid out only now: a hidden tab bar reports the height of tabs added later to no layout.
    layout->activate();
    for (CTmHelpDlg *page : pages)
        EmbedWizardPage(*page, *frame_);
    connect(finish, &QPushButton::clicked, this, &CWizardStitch::OnFinish);
    connect(close, &QPushButton::clicked, this, &CWizardStitch::reject);
    // Connected after the tabs are added, because the first addTab already makes Qt report a
    // current tab and would run OnTabChanged too early.
    connect(tabs_, &QTabBar::currentChanged, this, &CWizardStitch::OnTabChanged);
    frame_->installEventFilter(this);
}

// The pages lie over the frame as its siblings and belong to no layout, so the visible one has to
// be moved whenever the frame is.
bool CWizardStitch::eventFilter(QObject *watched, QEvent *event) {
    if (watched == frame_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        PlaceCurrentPage();
    return CTmHelpDlg::eventFilter(watched, event);
}

void CWizardStitch::PlaceCurrentPage() {
    CTmHelpDlg &page = CurrentPage();
    page.setGeometry(frame_->geometry());
    page.raise();
}

CWizardStitch::~CWizardStitch() = default;

CTmHelpDlg &CWizardStitch::CurrentPage() const {
    switch (shownTab_) {
    case 1:
        return page2_->Dialog();
    case 2:
        return page3_->Dialog();
    case 3:
        return page4_->Dialog();
    default:
        return *page1_;
    }
}

void CWizardStitch::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    if (initialised_)
        return;
    initialised_ = true;
    page1_->LoadFromDocument(doc_);
    for (int tab = 1; tab < 4; ++tab)
        Load(tab);
    shownTab_ = 0;
    tabs_->setCurrentIndex(0);
    PlaceCurrentPage();
    // Shown explicitly, since setting tab 0 sends no signal when it is already current.
    page1_->show();
}

void CWizardStitch::Load(int tab) {
    switch (tab) {
    case 1: {
        SizePageValues values = CPage2::ValuesOf(doc_, working_);
        // The unit last chosen on the size or canvas page replaces the preference, so both pages
        // show the same one.
        values.units = units_;
        values.hasPicture = hasPicture_;
        page2_->Page().Load(values);
        break;
    }
    case 2: {
        CanvasPageValues values = CPage3::ValuesOf(working_);
        values.units = units_;
        page3_->Page().Load(values);
        break;
    }
    case 3:
        page4_->Page().SetKind(working_.stitchKind);
        break;
    default:
        break;
    }
}

// Tab 0 falls through to the default, as the floss page keeps its own edits. If the size page
// gives no values, the working copy stays as it was.
void CWizardStitch::Commit(int tab) {
    switch (tab) {
    case 1:
        if (const std::optional<SizePageValues> read = page2_->Page().Read()) {
            working_.canvasWidth = read->horz;
            working_.canvasHeight = read->vert;
            // Without a picture the page was loaded with zero margins; storing them would wipe the
            // margins in the working copy.
            if (hasPicture_)
                working_.margins = {read->left, read->top, read->right, read->bottom};
            units_ = read->units;
        }
        break;
    case 2: {
        const CanvasPageValues read = page3_->Page().Read();
        working_.canvasColor = {static_cast<uint8_t>(read.color.red()),
                                static_cast<uint8_t>(read.color.green()),
                                static_cast<uint8_t>(read.color.blue())};
        working_.fabricAcross = read.horzRes;
        working_.fabricDown = read.vertRes;
        working_.canvasKind = read.kind;
        units_ = read.units;
        break;
    }
    case 3:
        // Without a picture the kind is the drawing tool's, not the conversion's.
        (hasPicture_ ? working_.stitchKind : working_.drawStitch) = page4_->Page().Kind();
        break;
    default:
        break;
    }
}

void CWizardStitch::OnTabChanged(int tab) {
    // Qt tells only after the change: the tab that was left is committed first.
    Commit(shownTab_);
    // Follows the commit because the pages share values: fabric counts changed on the canvas page
    // are used by the size page.
    Load(tab);
    CurrentPage().hide();
    // CurrentPage depends on this field, so the old page is hidden before the change and the new
    // one is placed and shown after it.
    shownTab_ = tab;
    PlaceCurrentPage();
    CurrentPage().show();
}

void CWizardStitch::reject() {
    // Floss Colors edits the document's own list: closing drops only the other pages' copy.
    if (page1_->HasEdits())
        page1_->ApplyToDocument();
    QDialog::reject();
}

void CWizardStitch::OnFinish() {
    Commit(shownTab_);
    // The floss page's list reaches the document here, and the working copy takes it from there
    // rather than overwrite it with the list of the opening.
    page1_->ApplyToDocument();
    CPage1::CopyFlossChoice(doc_.m_params, working_);
    // Replaces all the parameters at once, so the floss choice must already be in the working
    // copy. The bitmaps and the stitch mode follow, because they need the new values in place.
    doc_.m_params = working_;
    doc_.m_params.BuildStitchBitmaps();
    if (!doc_.m_pStitchImage)
        doc_.EnterStitchMode();
    doc_.GoToStep(ssd::kStitchStep);
    doc_.m_params.WriteSettings();
    QDialog::done(QDialog::Accepted);
}

} // namespace lacewyn
