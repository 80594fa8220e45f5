/*
 * Gives the document one interface to the window around it, and passes its requests on to the main
 * frame, the frame's view or the palettes. Questions that neither can answer go through the hooks,
 * which may be left empty. The only state kept here besides these references is stitchMode_.
 * Requests for the view do nothing while the frame has none.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/startup/program_chart_frame.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/palettes/frame_palettes.h>

namespace lacewyn {

ProgramChartFrame::ProgramChartFrame(CMainFrame &frame, FramePalettes &palettes, Hooks hooks)
    : frame_(frame), palettes_(palettes), hooks_(std::move(hooks)) {}

void ProgramChartFrame::ShowColorsBar(bool show) {
    frame_.ShowColorsBar(show);
}

void ProgramChartFrame::ShowStitchTypeToolBar(bool show) {
    frame_.ShowStitchTypeToolBar(show);
}

void ProgramChartFrame::ShowDrawToolBar(bool show) {
    frame_.ShowDrawToolBar(show);
}

void ProgramChartFrame::ShowSelectorBar(bool show) {
    frame_.ShowSelectorBar(show);
}

void ProgramChartFrame::ShowPictureToolBar(bool show) {
    frame_.ShowPictureToolBar(show);
}

void ProgramChartFrame::UpdateColorsAndCurrent() {
    frame_.UpdateColorsAndCurrent();
}

void ProgramChartFrame::UpdateCurrentColor() {
    frame_.UpdateCurrentColor();
}

// With the palettes the shell builds, the answer is false, so the hook is not called; it serves a
// select dialog that leaves the reset to its caller.
void ProgramChartFrame::ClearSelectorChoice() {
    // The select dialog answers whether clearing its shape asked for the tool to be reset.
    if (palettes_.ClearSelectDialogTool() && hooks_.resetActiveTool)
        hooks_.resetActiveTool();
}

void ProgramChartFrame::ShowPalette(Palette palette, CLacewyn40Doc &doc) {
    palettes_.Palettes().Show(palette, doc);
}

void ProgramChartFrame::DestroyPalette(Palette palette) {
    palettes_.Palettes().Destroy(palette);
}

bool ProgramChartFrame::IsOpen(Palette palette) const {
    return palettes_.Palettes().IsOpen(palette);
}

void ProgramChartFrame::RefreshColorsPalette() {
    palettes_.Palettes().RefreshColors();
}

void ProgramChartFrame::UpdateColorsPaletteSelection() {
    palettes_.Palettes().UpdateColorsSelection();
}

void ProgramChartFrame::RefreshLayersPalette() {
    palettes_.Palettes().RefreshLayers();
}

void ProgramChartFrame::UpdateNavigatorFromView() {
    palettes_.Palettes().UpdateNavigatorFromView();
}

// Does the same work as UpdateNavigatorFromView, since position and zoom are both read from the
// view.
void ProgramChartFrame::SetNavigatorZoom() {
    // The navigator shows the view's frame at the view's zoom.
    palettes_.Palettes().UpdateNavigatorFromView();
}

void ProgramChartFrame::SetToolsPaletteCurrent(int tool) {
    palettes_.Palettes().SetToolsCurrent(tool);
}

void ProgramChartFrame::ApplySkinToPalette(Palette palette) {
    palettes_.Palettes().ApplySkinTo(palette);
}

void ProgramChartFrame::RedrawStepBar() {
    frame_.RedrawStepBar();
}

void ProgramChartFrame::GoToStep(int step) {
    frame_.GoToStep(step);
}

void ProgramChartFrame::SetPictureMode(bool on) {
    frame_.SetPictureMode(on);
    // Stitch mode is the exact opposite of picture mode: switching picture mode on makes this
    // false.
    stitchMode_ = !on;
}

// Goes through the command table, so it runs the same handler as other uses of this command id.
void ProgramChartFrame::RunPrepareCommand() {
    frame_.Commands().Run(kPrepare);
}

void ProgramChartFrame::RunStartEditingCommand() {
    frame_.Commands().Run(kStartEditing);
}

// True means the caller may go on. Without a hook there is nobody to ask, so the answer is true.
bool ProgramChartFrame::SaveModified() {
    return !hooks_.saveModified || hooks_.saveModified();
}

void ProgramChartFrame::DestroySelectRegionDialog() {
    frame_.DestroySelectDialog();
}

// Two releases are needed: the view's own ReleaseMouse, and Qt's mouse grab, which is held by the
// viewport widget rather than by the view.
void ProgramChartFrame::ReleaseMouseCapture() {
    if (CLacewyn40View *view = frame_.View()) {
        view->ReleaseMouse();
        view->viewport()->releaseMouse();
    }
}

// Reads the units from the options at the time of the call, so a new setting must be stored before
// this is called.
void ProgramChartFrame::SetRulerUnitsOfViews() {
    if (CLacewyn40View *view = frame_.View())
        view->SetRulerUnits(App().Options().rulersUnits);
}

// The zoom factor is not chosen here but by the view's InitialZoom. As in the neighbouring
// methods, the frame's single view is the one affected.
void ProgramChartFrame::ZoomViewsToHalf() {
    if (CLacewyn40View *view = frame_.View())
        view->InitialZoom();
}

void ProgramChartFrame::ZoomViewsToActualSize() {
    if (CLacewyn40View *view = frame_.View())
        view->ActualSize();
}

void ProgramChartFrame::RepaintViewRect(const QRect &rect) {
    if (CLacewyn40View *view = frame_.View())
        view->RepaintNow(rect);
}

} // namespace lacewyn
