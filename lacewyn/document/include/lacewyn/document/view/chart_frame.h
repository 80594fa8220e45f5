#pragma once
// The main frame, its bars and the document's floating palettes as the document drives them.
// The application implements it once the frame exists; tests fake it. Every call may assume the
// frame window exists: the document skips them all when it has no frame.
#include <QRect>
#include <QString>

namespace lacewyn {

class CLacewyn40Doc;

enum class Palette { Colors, StitchTypes, Tools, Layers, Navigator };

class ChartFrame {
public:
    virtual ~ChartFrame() = default;

    // Docked bars of the standard look.
    virtual void ShowColorsBar(bool show) = 0;
    virtual void ShowStitchTypeToolBar(bool show) = 0;
    virtual void ShowDrawToolBar(bool show) = 0;
    virtual void ShowSelectorBar(bool show) = 0;
    virtual void ShowPictureToolBar(bool show) = 0;
    virtual void UpdateColorsAndCurrent() = 0;
    virtual void UpdateCurrentColor() = 0;
    virtual void ClearSelectorChoice() = 0;

    // Floating palettes: created on show, destroyed on hide; IsOpen follows the palette's own
    // open flag, which its destruction clears.
    virtual void ShowPalette(Palette palette, CLacewyn40Doc &doc) = 0;
    virtual void DestroyPalette(Palette palette) = 0;
    virtual bool IsOpen(Palette palette) const = 0;
    virtual void RefreshColorsPalette() = 0;
    virtual void UpdateColorsPaletteSelection() = 0;
    virtual void RefreshLayersPalette() = 0;
    virtual void UpdateNavigatorFromView() = 0;
    virtual void SetNavigatorZoom() = 0;
    virtual void SetToolsPaletteCurrent(int tool) = 0;
    virtual void ApplySkinToPalette(Palette palette) = 0;

    // Steps, modes and views.
    virtual void RedrawStepBar() = 0;
    virtual void GoToStep(int step) = 0;
    virtual void SetPictureMode(bool on) = 0;
    virtual void RunPrepareCommand() = 0;
    virtual void RunStartEditingCommand() = 0;
    // The framework's save prompt for the open project; false when the user cancelled.
    virtual bool SaveModified() = 0;
    virtual bool StitchMode() const = 0;
    virtual void SetStitchMode(bool on) = 0;
    virtual void DestroySelectRegionDialog() = 0;
    virtual void ReleaseMouseCapture() = 0;
    virtual void SetRulerUnitsOfViews() = 0;
    virtual void ZoomViewsToHalf() = 0;
    virtual void ZoomViewsToActualSize() = 0;
    // Invalidates rect of the first view with erasing and repaints it at once.
    virtual void RepaintViewRect(const QRect &rect) = 0;
};

} // namespace lacewyn
