/*
 * Connects the view to the selector and keeps the selection dialog and bar in step with it. Mouse
 * calls pass through Prepare first, so the selector works with the document's display mode at that
 * moment. Dialog and bar may be absent; calls to them are skipped then.
 */
#include <lacewyn/view/selection_binding.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

void SelectionBinding::Prepare(CLacewyn40View &view) {
    selector_.SetChart(view.GetDocument().m_nDisplayMode != DISPLAY_PICTURE);
}

void SelectionBinding::OnMouseDown(unsigned flags, QPoint point, CLacewyn40View &view) {
    Prepare(view);
    selector_.OnMouseDown(flags, point, view, view.GetDocument());
}

void SelectionBinding::OnMouseUp(unsigned flags, QPoint point, CLacewyn40View &view) {
    Prepare(view);
    selector_.OnMouseUp(flags, point, view, view.GetDocument());
}

void SelectionBinding::OnMouseMove(unsigned flags, QPoint point, CLacewyn40View &view) {
    Prepare(view);
    selector_.OnMouseMove(flags, point, view, view.GetDocument());
}

void SelectionBinding::OnDoubleClick(unsigned flags, QPoint point, CLacewyn40View &view) {
    Prepare(view);
    selector_.OnDoubleClick(flags, point, view, view.GetDocument());
}

// A null view detaches the selector from the document as well.
void SelectionBinding::SetView(CLacewyn40View *view) {
    if (view)
        Prepare(*view);
    selector_.SetView(view, view ? &view->GetDocument() : nullptr);
}

void SelectionBinding::ResetActiveTool() {
    if (toolReset_)
        toolReset_();
}

void SelectionBinding::ClearDialogTool() {
    if (dialog_)
        dialog_->ClearTool();
}

QWidget *SelectionBinding::MakeDialog(bool pictureEditing, QWidget *parent) {
    // A later call replaces the pointer, so updates then reach the newest dialog only.
    dialog_ = new CSelectDlg(pictureEditing, *this, parent);
    return dialog_;
}

void SelectionBinding::AttachBar(CSelectDialogBar &bar) {
    bar_ = &bar;
    bar.InitControls();
}

void SelectionBinding::ClearTool() {
    toolOn_ = false;
    params_.shape = kShapeNone;
    ClearDialogTool();
    if (bar_)
        bar_->ClearTool();
}

// The chart flag set here lasts until the next Prepare, which derives it from the display mode
// again.
void SelectionBinding::SetPictureMode(bool on) {
    selector_.SetChart(!on);
    if (bar_)
        bar_->SetPictureFlag(on);
    if (dialog_)
        dialog_->SetPictureFlag(on);
}

void SelectionBinding::FollowDocumentSelection(const CLacewyn40Doc &doc) {
    // The selector gets a copy of the document's selection; without one, its old fragment is
    // dropped.
    if (doc.m_selection)
        selector_.ReplaceFragment(CopyFragment(FragmentMaker{}, doc.m_selection));
    else
        selector_.DropFragment();
}

} // namespace lacewyn
