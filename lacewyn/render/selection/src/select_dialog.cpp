/*
 * Runs a modeless selection dialog around a shared panel of controls. The constructor fills and
 * stores the panel before turning the selection tool on. Closing or destroying the dialog goes
 * through Finish, which saves its position and turns the tool off.
 */
#include <lacewyn/render/selection/select_dialog.h>
#include <lacewyn/render/selection/select_panel.h>
#include <lacewyn/render/selection/selector_host.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/skin.h>

#include <QAbstractButton>
#include <QCloseEvent>

namespace lacewyn {

namespace {
constexpr int kSelectRegionTitle = 440;
}

CSelectDlg::CSelectDlg(bool pictureFlag, SelectorHost &host, QWidget *parent)
    : CTmHelpDlg(kTemplateId, parent), host_(host), panel_(nullptr) {
    setWindowTitle(App().LoadString(kSelectRegionTitle));
    setWindowFlag(Qt::Tool);
    setModal(false);
    if (GraphicalLook())
        host.Params().shape = kShapeRectangle;
    panel_ = new SelectPanel(*this, host, true);
    panel_->SetPictureFlag(pictureFlag);
    panel_->SetBitmaps(GraphicalLook() ? kSkinnedSelectBitmaps : kStandardSelectBitmaps);
    setProperty("helpId", kSelectHelpId);
    panel_->ShowOptions();
    panel_->WriteControls();
    panel_->Store();
    // Listening starts after the controls are written, so notices caused by filling them are
    // ignored.
    panel_->SetListening(true);
    host.SetToolOn(true);
    host.ResetActiveTool();
}

CSelectDlg::~CSelectDlg() {
    Finish();
}

void CSelectDlg::ClearTool() {
    panel_->ClearShape();
}

void CSelectDlg::SetPictureFlag(bool on) {
    panel_->SetPictureFlag(on);
    panel_->Button(kIdSimilar)->setVisible(on);
    if (!on && panel_->Copies().shape == kShapeSimilar) {
        panel_->ClearShape();
        // The settings record is changed as well, since the tool reads that and not the panel's
        // copies.
        host_.Params().shape = kShapeNone;
    }
    panel_->ShowOptions();
}

void CSelectDlg::closeEvent(QCloseEvent *event) {
    Finish();
    CTmHelpDlg::closeEvent(event);
}

void CSelectDlg::Finish() {
    // Both closeEvent and the destructor come here; a second pass could turn off a tool switched
    // on again since.
    if (finished_)
        return;
    finished_ = true;
    const QPoint corner = pos();
    App().Options().selectorPosX = corner.x();
    App().Options().selectorPosY = corner.y();
    host_.SetToolOn(false);
    panel_->Copies().shape = kShapeNone;
}

} // namespace lacewyn
