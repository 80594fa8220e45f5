/*
 * Registers a factory for each of five palettes with the host and passes refresh requests to the
 * ones that are open. A request for a closed palette does nothing. The set stores no window
 * pointers of its own: typed accessors ask the host each time, so a closed window is not used by
 * mistake.
 */
#include <lacewyn/palettes/colors_pal.h>
#include <lacewyn/palettes/layers_palette.h>
#include <lacewyn/palettes/navigator_pal.h>
#include <lacewyn/palettes/palette_frame.h>
#include <lacewyn/palettes/palette_set.h>
#include <lacewyn/palettes/stitchs_pal.h>
#include <lacewyn/palettes/tools_pal.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

PaletteSet::PaletteSet(PaletteFrame &frame) : frame_(frame), host_(frame.MainWindow()) {
    // The height is looked up when a palette asks for it, not when the factory is registered, so
    // it reflects the windows open at that moment. The lambdas capture this, so the set must stay
    // at its address.
    auto heightOf = [this](int templateId) { return host_.WindowHeight(templateId); };
    host_.SetFactory(Palette::Colors, [this](bool *open, QWidget *owner, CLacewyn40Doc &doc) {
        // The palette gets a pointer into the document's parameters, not a copy made here.
        return new CColorsPal(&doc.m_params, &doc, frame_, open, owner);
    });
    host_.SetFactory(Palette::StitchTypes, [this](bool *open, QWidget *owner, CLacewyn40Doc &doc) {
        return new CStitchsPal(&doc.m_params, frame_, open, owner);
    });
    host_.SetFactory(Palette::Tools, [this](bool *open, QWidget *owner, CLacewyn40Doc &doc) {
        return new CToolsPal(&doc, frame_, open, owner);
    });
    host_.SetFactory(Palette::Layers, [this, heightOf](bool *open, QWidget *owner, CLacewyn40Doc &doc) {
        return new CLayersPalette(doc, frame_, open, owner, heightOf);
    });
    host_.SetFactory(Palette::Navigator, [this, heightOf](bool *open, QWidget *owner, CLacewyn40Doc &doc) {
        return new CNavigatorPal(&doc, frame_, open, owner, heightOf);
    });
}

// Yields null for a closed palette and also when the window is not a T, for instance after another
// factory was registered for that slot.
template <class T> T *PaletteSet::Open(Palette palette) const {
    return host_.IsOpen(palette) ? qobject_cast<T *>(host_.Window(palette)) : nullptr;
}

CColorsPal *PaletteSet::Colors() const {
    return Open<CColorsPal>(Palette::Colors);
}
CStitchsPal *PaletteSet::StitchTypes() const {
    return Open<CStitchsPal>(Palette::StitchTypes);
}
CToolsPal *PaletteSet::Tools() const {
    return Open<CToolsPal>(Palette::Tools);
}
CLayersPalette *PaletteSet::Layers() const {
    return Open<CLayersPalette>(Palette::Layers);
}
CNavigatorPal *PaletteSet::Navigator() const {
    return Open<CNavigatorPal>(Palette::Navigator);
}

void PaletteSet::RefreshColors() {
    if (CColorsPal *colors = Colors())
        colors->Refresh();
}

void PaletteSet::UpdateColorsSelection() {
    if (CColorsPal *colors = Colors())
        colors->UpdateSelection();
}

void PaletteSet::RefreshLayers() {
    if (CLayersPalette *layers = Layers())
        layers->Refresh();
}

void PaletteSet::UpdateNavigatorFromView() {
    if (CNavigatorPal *navigator = Navigator())
        navigator->UpdateFromView();
}

void PaletteSet::RefreshNavigator(CLacewyn40Doc &doc) {
    if (CNavigatorPal *navigator = Navigator()) {
        // The document goes first because it renders the new thumbnail, and the outline is then
        // mapped onto that thumbnail's rectangle.
        navigator->SetDocument(&doc);
        navigator->UpdateFromView();
    }
}

void PaletteSet::SetToolsCurrent(int tool) {
    if (CToolsPal *tools = Tools())
        tools->SetCurrent(tool);
}

// ApplySkin is called through the window the host returns, so this works for every palette kind
// without a cast.
void PaletteSet::ApplySkinTo(Palette palette) {
    if (host_.IsOpen(palette))
        host_.Window(palette)->ApplySkin();
}

} // namespace lacewyn
