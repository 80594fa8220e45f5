/*
 * Links the palettes to the main frame. A palette's commands, colour updates, tool changes and
 * view queries pass through FramePalettes to the frame, its document or its view, which are looked
 * up again on each call because they may be absent. The navigator target is different: the
 * constructor wraps the view present at that time and keeps that wrapper. ViewNavigator reports
 * the canvas and the visible area in the same viewport coordinates, so the two can be compared
 * directly.
 */
#include <lacewyn/palettes/frame_palettes.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/view/lacewyn40_view.h>

#include <QDockWidget>
#include <QScrollBar>

namespace lacewyn {

namespace {

// EdgeRect edges exclude right and bottom, while QRect's two-point constructor includes both
// corners. Edges 0 to 100 therefore end at point 99 and give a width of 100.
QRect ToQRect(const EdgeRect &rect) {
    const EdgeRect r = rect.Normalized();
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

// Outside picture mode the extent is counted in stitch cells, in picture mode in image pixels, so
// each branch needs its own conversion. The result is empty when the image for the current mode
// does not exist.
std::optional<QRect> ViewNavigator::CanvasClientRect() const {
    const CLacewyn40Doc &doc = view_.GetDocument();
    const ViewGeometry geometry = view_.Geometry();
    if (doc.m_nDisplayMode != DISPLAY_PICTURE) {
        if (!doc.m_pStitchImage)
            return std::nullopt;
        return ToQRect(
            geometry.CellRectToClient({0, 0, doc.m_pStitchImage->GetW(), doc.m_pStitchImage->GetH()}));
    }
    const WAPtr &picture = doc.m_bPictureEditing ? doc.m_pEditedPicture : doc.m_pPicture;
    if (!picture)
        return std::nullopt;
    return ToQRect(geometry.ImageRectToClient({0, 0, picture->GetW(), picture->GetH()}));
}

QRect ViewNavigator::ClientRect() const {
    return QRect(QPoint(0, 0), view_.viewport()->size());
}

QSize ViewNavigator::TotalSize() const {
    return view_.GetTotalSize();
}

bool ViewNavigator::HasHorizontalScrollBar() const {
    return view_.horizontalScrollBar()->isVisible();
}

bool ViewNavigator::HasVerticalScrollBar() const {
    return view_.verticalScrollBar()->isVisible();
}

// ScrollToPosition takes both axes, so the current y is read back and passed on unchanged.
void ViewNavigator::SetScrollX(int x) {
    view_.ScrollToPosition(x, view_.GetScrollPosition().y(), true);
}

void ViewNavigator::SetScrollY(int y) {
    view_.ScrollToPosition(view_.GetScrollPosition().x(), y, true);
}

FramePalettes::FramePalettes(CMainFrame &frame, ToolHooks hooks)
    : frame_(frame), hooks_(std::move(hooks)), palettes_(*this) {
    if (QDockWidget *dock = frame.DockBar(kColorsBar)) {
        bar_ = new CColorsBar(*this, dock);
        dock->setWidget(bar_);
        if (CLacewyn40Doc *doc = frame.Document()) {
            bar_->SetSource(&doc->m_params, doc);
            bar_->Initialize();
        }
    }
    if (CLacewyn40View *view = frame.View())
        navigator_ = std::make_unique<ViewNavigator>(*view);
}

FramePalettes::~FramePalettes() = default;

QWidget *FramePalettes::MainWindow() {
    return &frame_;
}

void FramePalettes::SendCommand(int commandId) {
    frame_.Commands().Run(commandId);
}

void FramePalettes::UpdateCurrentColor() {
    frame_.UpdateCurrentColor();
    if (bar_)
        bar_->UpdateSelection();
}

void FramePalettes::SetActiveTool(int tool) {
    // A hook replaces the write to the document; m_nTool is touched only when no hook is set.
    if (hooks_.setActiveTool)
        hooks_.setActiveTool(tool);
    else if (CLacewyn40Doc *doc = frame_.Document())
        doc->m_nTool = tool;
}

void FramePalettes::ResetActiveTool() {
    if (hooks_.resetActiveTool)
        hooks_.resetActiveTool();
    else if (CLacewyn40Doc *doc = frame_.Document())
        doc->ResetTool();
}

bool FramePalettes::ClearSelectDialogTool() {
    // A missing hook counts as false, the same answer as a hook that cleared nothing.
    return hooks_.clearSelectDialogTool && hooks_.clearSelectDialogTool();
}

std::optional<QRect> FramePalettes::ActiveViewClientRect() const {
    const CLacewyn40View *view = frame_.View();
    if (!view || !view->isVisible())
        return std::nullopt;
    const QWidget *client = view->viewport();
    // The rectangle is in screen coordinates, unlike the viewport coordinates that ViewNavigator
    // returns.
    return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
}

NavigatorView *FramePalettes::FirstView() {
    return navigator_.get();
}

void FramePalettes::UpdateAllViews() {
    if (CLacewyn40Doc *doc = frame_.Document())
        doc->UpdateAllViews();
    if (CLacewyn40View *view = frame_.View())
        view->viewport()->update();
}

} // namespace lacewyn
