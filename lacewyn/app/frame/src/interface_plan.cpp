/*
 * Works out, from the look options and the document facts alone, which menu, selection item and
 * bars the frame should show. It touches no widget; the caller applies the returned plan.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/frame/interface_plan.h>

#include <lacewyn/frame/frame_ids.h>

namespace lacewyn {

InterfacePlan PlanInterface(const LookOptions &look, const DocumentFacts &doc) {
    InterfacePlan plan;
    if (look.winInterface != 0) {
        plan.menuBar = true;
        plan.selectionItem = kSelectorBarItem;
        plan.bars[kTaskBar] = BarChange::Hide;
        plan.bars[kStepBar] = BarChange::Hide;
        plan.bars[kMainToolBar] = BarChange::Show;
        // A bar left out of the map keeps its present state. Without a chart the drawing bars are
        // not hidden here, merely not mentioned, and the same holds for the status bar throughout
        // this look.
        if (doc.active && doc.chart) {
            for (int bar : {kStitchTypeToolBar, kColorsBar, kDrawToolBar})
                plan.bars[bar] = BarChange::Show;
            plan.refreshColorsBar = true;
        }
        if (doc.active && (doc.chart || doc.picture))
            plan.bars[kSelectorBar] = BarChange::Show;
        if (doc.active && doc.pictureEditing)
            plan.bars[kPictureToolBar] = BarChange::Show;
        return plan;
    }
    // The graphical look hides the standard bars whatever the document holds, so doc plays no part
    // from here on.
    for (int bar :
         {kMainToolBar, kDrawToolBar, kPictureToolBar, kSelectorBar, kStitchTypeToolBar, kColorsBar})
        plan.bars[bar] = BarChange::Hide;
    plan.menuBar = look.menu != 0;
    plan.selectionItem = kSelect;
    const BarChange skinned = look.graph != 0 ? BarChange::Show : BarChange::Hide;
    for (int bar : {kTaskBar, kStepBar, kStatusBar})
        plan.bars[bar] = skinned;
    return plan;
}

} // namespace lacewyn
