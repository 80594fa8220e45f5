/*
 * Stands in for the window side of a document so that tests can see what the document asks of it.
 * A test puts its address in the document's m_pFrame and afterwards reads the public fields.
 * Toolbar and command requests go into one text log in call order, others are counted, listed or
 * keep just the last value, and the empty overrides drop theirs. SaveModified and StitchMode
 * answer from fields that a test can set beforehand.
 */
#pragma once
// A ChartFrame that records the calls the document makes and keeps open flags as palettes do.
#include <lacewyn/document/view/chart_frame.h>

#include <functional>

#include <map>
#include <string>
#include <vector>

namespace lacewyn::testing_support {

class FakeChartFrame : public ChartFrame {
public:
    void ShowColorsBar(bool show) override { Log(show ? "colours bar on" : "colours bar off"); }
    void ShowStitchTypeToolBar(bool show) override { Log(show ? "stitch bar on" : "stitch bar off"); }
    void ShowDrawToolBar(bool show) override { Log(show ? "tool bar on" : "tool bar off"); }
    void ShowSelectorBar(bool show) override { Log(show ? "selector on" : "selector off"); }
    void ShowPictureToolBar(bool show) override { Log(show ? "picture bar on" : "picture bar off"); }
    void UpdateColorsAndCurrent() override {}
    void UpdateCurrentColor() override {}
    void ClearSelectorChoice() override {}
    void ShowPalette(Palette palette, CLacewyn40Doc &doc) override {
        open[palette] = true;
        // Showing a palette that is already open counts again, so two shows give 2 here while open
        // stays true.
        ++created[palette];
        // Runs last so that the callback already finds the palette open; calling an empty
        // std::function would throw.
        if (onShow)
            onShow(doc);
    }
    void DestroyPalette(Palette palette) override { open[palette] = false; }
    bool IsOpen(Palette palette) const override {
        // Uses find because operator[] is unavailable in a const method; a palette never shown
        // counts as closed.
        const auto found = open.find(palette);
        return found != open.end() && found->second;
    }
    void RefreshColorsPalette() override {}
    void UpdateColorsPaletteSelection() override {}
    void RefreshLayersPalette() override {}
    void UpdateNavigatorFromView() override { ++navigatorUpdates; }
    void SetNavigatorZoom() override {}
    void SetToolsPaletteCurrent(int tool) override { toolsCurrent = tool; }
    void ApplySkinToPalette(Palette) override {}
    void RedrawStepBar() override { ++stepBarRedraws; }
    void GoToStep(int step) override { steps.push_back(step); }
    // Shares one flag with SetStitchMode: picture mode on means stitch mode off.
    void SetPictureMode(bool on) override { stitchMode = !on; }
    void RunPrepareCommand() override { Log("prepare"); }
    void RunStartEditingCommand() override { Log("start editing"); }
    bool SaveModified() override { return saveAnswer; }
    bool StitchMode() const override { return stitchMode; }
    void SetStitchMode(bool on) override { stitchMode = on; }
    void DestroySelectRegionDialog() override {}
    void ReleaseMouseCapture() override {}
    void SetRulerUnitsOfViews() override { ++layouts; }
    void ZoomViewsToHalf() override { zoom = "1:2"; }
    void ZoomViewsToActualSize() override { zoom = "1:1"; }
    void RepaintViewRect(const QRect &rect) override { repainted.push_back(rect); }

    void Log(const char *what) { calls.emplace_back(what); }

    std::map<Palette, bool> open;
    std::map<Palette, int> created;
    std::function<void(CLacewyn40Doc &)> onShow;
    std::vector<std::string> calls;
    std::vector<int> steps;
    std::vector<QRect> repainted;
    std::string zoom = "none";
    int toolsCurrent = 99;
    int stepBarRedraws = 0;
    int layouts = 0;
    int navigatorUpdates = 0;
    // Starts false, so a test that leaves it alone and later finds it true knows that a call
    // switched it on.
    bool stitchMode = false;
    bool saveAnswer = true;
};

} // namespace lacewyn::testing_support
