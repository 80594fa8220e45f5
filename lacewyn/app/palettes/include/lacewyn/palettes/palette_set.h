#pragma once
// The five floating palettes of the main frame: made by the host on the document's show calls,
// and reached here by the frame's palette calls (refresh, selection, tool, navigator).
#include <lacewyn/palettes/palette_host.h>

namespace lacewyn {

class CColorsPal;
class CLayersPalette;
class CNavigatorPal;
class CStitchsPal;
class CToolsPal;
class PaletteFrame;

class __attribute__((visibility("default"))) PaletteSet {
public:
    explicit PaletteSet(PaletteFrame &frame);

    PaletteHost &Host() { return host_; }
    void Show(Palette palette, CLacewyn40Doc &doc) { host_.Show(palette, doc); }
    void Destroy(Palette palette) { host_.Destroy(palette); }
    bool IsOpen(Palette palette) const { return host_.IsOpen(palette); }

    // The frame's palette calls; each does nothing while its palette is closed.
    void RefreshColors();
    void UpdateColorsSelection();
    void RefreshLayers();
    void UpdateNavigatorFromView();
    // After the canvas changed: the navigator renders the document again and follows the view.
    void RefreshNavigator(CLacewyn40Doc &doc);
    void SetToolsCurrent(int tool);
    void ApplySkinTo(Palette palette);

    CColorsPal *Colors() const;
    CStitchsPal *StitchTypes() const;
    CToolsPal *Tools() const;
    CLayersPalette *Layers() const;
    CNavigatorPal *Navigator() const;

private:
    template <class T> T *Open(Palette palette) const;

    PaletteFrame &frame_;
    PaletteHost host_;
};

} // namespace lacewyn
