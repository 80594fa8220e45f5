/*
 * Turns one click into a new fragment, by the wand or the art text according to the shared
 * selection state, and passes it through edge antialiasing before the caller takes ownership.
 */
#include "tool_clicks.h"

#include "magic_wand.h"

#include "../arttext/art_text.h"
#include "../preview/suspend.h"

namespace kvapi::selection {

FragmentRef MakeClickFragment(KV_SITE *site, QWidget *window, POINT client) {
    const GlobalSelection &s = State();
    FragmentRef fragment;
    if (s.toolCode == kToolWand) {
        VXPreview_Enable(site, 0, 0);
        fragment = WandSelection(site, window, client);
        VXPreview_Enable(site, 1, 0);
    } else if (s.toolCode == kToolArtText) {
        fragment.reset(arttext::ArtTextSelection(site, window, client.x, client.y,
                                                 s.styles.Field(kStyleArtText, 0), nullptr));
    }
    // Reached with a null fragment too, as when the tool is neither of the two.
    ApplyEdgeAntialiasing(fragment.get());
    return fragment;
}

} // namespace kvapi::selection
