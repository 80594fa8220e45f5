#pragma once
// What a click does with the tools that make their own fragments (wand, art text, pen, smart
// select), called from the hook procedure.
#include "global_selection.h"

namespace kvapi::selection {

// The wand's or the art text's fragment for a click at a client point; null for other tools or
// when none can be made.
FragmentRef MakeClickFragment(KV_SITE *site, QWidget *window, POINT client);

// A pen stamp at a client point combined into the selection; false when the size is 0.
// defaultFlags stand for the drag's flags when none are set.
bool PenStamp(KV_SITE *site, QWidget *window, POINT client, int defaultFlags, bool processing);
// Starts drawing with the pen in a window without a selection.
void PenStart(KV_SITE *site, QWidget *window, POINT client);
// Ends pen tracking and has the host process the window's fragment once more.
void PenTrackingEnd(KV_SITE *site, QWidget *window);

// Sets the cursor of the tool's family on the window; false when the event passes on.
bool OfferCursor(KV_SITE *site, const KV_MSG &event);

} // namespace kvapi::selection
