/*
 * Puts the selection options into a horizontal bar by forwarding its calls to one SelectPanel. The
 * panel stays deaf to clicks until InitControls has filled it from the host and switched listening
 * on.
 */
#include <lacewyn/render/selection/select_dialog_bar.h>
#include <lacewyn/render/selection/select_panel.h>
#include <lacewyn/render/selection/selector_host.h>

namespace lacewyn {

CSelectDialogBar::CSelectDialogBar(SelectorHost &host, QWidget *parent)
    : QWidget(parent), host_(host), panel_(new SelectPanel(*this, host, false, Qt::Horizontal)) {}

void CSelectDialogBar::InitControls() {
    panel_->Copies() = host_.Params();
    // The bar opens with no shape chosen, and Store below carries that choice to the host.
    panel_->Copies().shape = kShapeNone;
    panel_->SetBitmaps(kStandardSelectBitmaps);
    setProperty("helpId", kSelectHelpId);
    panel_->ShowOptions();
    panel_->WriteControls();
    panel_->Store();
    host_.SetToolOn(false);
    host_.ClearDialogTool();
    panel_->SetListening(true);
    initialised_ = true;
}

void CSelectDialogBar::SetPictureFlag(bool on) {
    panel_->SetPictureFlag(on);
    panel_->ShowOptions();
}

void CSelectDialogBar::ClearTool() {
    panel_->ClearShape();
}

} // namespace lacewyn
