/*
 * Provides the wizard pages that show a picture before and after editing, with a grid of command
 * buttons below. A click looks up the routine for its id, runs it on the current picture and, if a
 * result comes back, puts the old picture in the history and shows the new one. The views are
 * given plain pointers, so the page holds the pictures they display. Edits stay in the page until
 * ApplyToDocument hands a copy to the document.
 */
#include <lacewyn/input/wizard_picture_pages.h>

#include "page_routines.h"

#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/display_wa.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/work_area_refs.h>

#include <QGridLayout>
#include <QLabel>

namespace lacewyn {

namespace wizard_page_detail {

constexpr QSize kViewSize(200, 150);

} // namespace wizard_page_detail

CWizardPicturePage::CWizardPicturePage(int templateId, const QString &caption, QWidget *parent)
    : CTmHelpDlg(templateId, parent), buttons_(new QWidget(this)), after_(new CDisplayWA(this)),
      before_(new CDisplayWA(this)) {
    setWindowTitle(caption);
    after_->setObjectName(QString::number(kAfterViewId));
    before_->setObjectName(QString::number(kBeforeViewId));
    for (CDisplayWA *view : {after_, before_}) {
        view->setFixedSize(wizard_page_detail::kViewSize);
        view->setFocusPolicy(Qt::NoFocus);
    }
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Before:"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("After:"), this), 0, 1);
    layout->addWidget(before_, 1, 0);
    layout->addWidget(after_, 1, 1);
    layout->addWidget(buttons_, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    // Installs itself as the layout of buttons_; AddCommand depends on it being a grid.
    new QGridLayout(buttons_);
}

CWizardPicturePage::~CWizardPicturePage() {
    // The views show pictures this page holds; they go with it, but never point at a freed one.
    after_->SetImage(nullptr);
    before_->SetImage(nullptr);
}

CDlgButton *CWizardPicturePage::AddCommand(int id, const QString &text) {
    auto *button = new CDlgButton(text, buttons_);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    auto *grid = static_cast<QGridLayout *>(buttons_->layout());
    // The count before insertion gives the cell, four to a row: the sixth button has index 5 and
    // goes to row 1, column 1. Ids must be distinct, or the count stays put and two buttons share
    // a cell.
    const int index = static_cast<int>(commands_.size());
    grid->addWidget(button, index / 4, index % 4);
    commands_[id] = button;
    connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    return button;
}

QWidget &CWizardPicturePage::Control(int id) const {
    if (id == kAfterViewId)
        return *after_;
    if (id == kBeforeViewId)
        return *before_;
    // An id that was never added throws std::out_of_range.
    return *commands_.at(id);
}

void CWizardPicturePage::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    ShowCurrent();
    UpdateHistoryButtons();
}

void CWizardPicturePage::LoadFromDocument(CLacewyn40Doc &doc) {
    doc_ = &doc;
    current_ = SharedCopy(doc.m_pPicture);
    // Set on the first load only, so Reset goes back to the picture the page first received, even
    // after later reloads.
    if (!start_)
        start_ = SharedCopy(doc.m_pPicture);
    ShowCurrent();
    // One owned copy for the Before view, replacing the last one.
    WAPtr before = SharedCopy(current_);
    // The view is switched to the new copy before the assignment below releases the one it was
    // showing.
    before_->SetImage(before.get());
    beforeCopy_ = std::move(before);
    before_->update();
}

void CWizardPicturePage::ApplyToDocument() {
    if (doc_)
        doc_->m_pPicture = SharedCopy(current_);
}

void CWizardPicturePage::ShowCurrent() {
    after_->SetImage(current_.get());
    after_->update();
    update();
}

void CWizardPicturePage::UpdateHistoryButtons() {
    // Looked up rather than assumed, since a page need not have these buttons.
    if (auto it = commands_.find(kPageUndoId); it != commands_.end())
        it->second->setEnabled(history_.CanUndo());
    if (auto it = commands_.find(kPageRedoId); it != commands_.end())
        it->second->setEnabled(history_.CanRedo());
}

bool CWizardPicturePage::TakeResult(OwnedWorkArea result) {
    // A null result means no new picture, so the history and the redo steps stay as they are.
    if (!result)
        return false;
    history_.PushChange(SharedCopy(current_));
    WAPtr next(result.get());
    // The view shows the new picture before the old one is released.
    current_ = std::move(next);
    ShowCurrent();
    UpdateHistoryButtons();
    return true;
}

void CWizardPicturePage::OnCommand(int id) {
    BeforeCommand(id);
    // Undo, Redo and Reset act on the history and are handled before the lookup; an id without a
    // routine does nothing.
    switch (id) {
    case kPageUndoId:
        OnUndo();
        return;
    case kPageRedoId:
        OnRedo();
        return;
    case kPageResetId:
        OnReset();
        return;
    default:
        break;
    }
    const auto routine = routines_.find(id);
    if (routine == routines_.end() || !current_)
        return;
    TakeResult(routine->second(current_.get(), *this, *after_));
}

void CWizardPicturePage::OnUndo() {
    // A null return means there was no step to take, and the current picture stays. Otherwise the
    // history has put it on the redo stack.
    if (WAPtr shown = history_.Undo(current_)) {
        current_ = std::move(shown);
        ShowCurrent();
    }
    UpdateHistoryButtons();
}

void CWizardPicturePage::OnRedo() {
    if (WAPtr shown = history_.Redo(current_)) {
        current_ = std::move(shown);
        ShowCurrent();
    }
    UpdateHistoryButtons();
}

// Clears the history as well, so a reset cannot be undone. Both views get their own copy, which
// leaves start_ ready for the next reset.
void CWizardPicturePage::OnReset() {
    history_.Clear();
    current_ = SharedCopy(start_);
    ShowCurrent();
    WAPtr before = SharedCopy(start_);
    before_->SetImage(before.get());
    beforeCopy_ = std::move(before);
    before_->update();
    UpdateHistoryButtons();
}

// The order of the calls sets the grid: thirteen buttons fill three rows of four and leave Reset
// alone in the fourth. Undo, Redo and Reset get no routine, because OnCommand handles them itself.
CFilterImage::CFilterImage(QWidget *parent)
    : CWizardPicturePage(kFilterImageTemplate, QStringLiteral("Filter Image"), parent) {
    AddCommand(kSmartTuneId, QStringLiteral("Smart &Tune..."));
    AddCommand(kLighterId, QStringLiteral("&Lighter"));
    AddCommand(kDarkerId, QStringLiteral("&Darker"));
    AddCommand(kMoreContrastId, QStringLiteral("&More Contrast"));
    AddCommand(kLessContrastId, QStringLiteral("&Less Contrast"));
    AddCommand(kSharpenId, QStringLiteral("Sha&rpen"));
    AddCommand(kSmoothId, QStringLiteral("&Smooth"));
    AddCommand(kPosterizeId, QStringLiteral("&Posterize..."));
    AddCommand(kReduceColorsId, QStringLiteral("Red&uce Colors..."));
    AddCommand(kHandDrawId, QStringLiteral("&Hand Draw"));
    AddCommand(kPageUndoId, QStringLiteral("&Undo"));
    AddCommand(kPageRedoId, QStringLiteral("Re&do"));
    AddCommand(kPageResetId, QStringLiteral("Re&set"));
    SetFilterRoutines(*this);
}

} // namespace lacewyn
