#pragma once
// Smart select, the edge-snapping lasso: anchors clicked around an object, moves snapped to the
// nearest strong edge, a double click closing the outline into a polygon.
#include <kvapi.h>

namespace kvapi::selection {

// A button down while not tracking: binds the active layer and adds the first anchor.
void SmartSelectStart(KV_SITE *site, const KV_MSG &event);
// A button down while tracking.
void SmartSelectAnchor(KV_SITE *site, const KV_MSG &event);
void SmartSelectMove(KV_SITE *site, const KV_MSG &event);
// The double click: the outline becomes the selection or combines with it.
void SmartSelectFinish(KV_SITE *site);
// Esc and Delete while tracking; false for keys that pass on.
bool SmartSelectKey(KV_SITE *site, const KV_MSG &event);
// Ends tracking without a polygon (removal, a destroyed window); nothing when not tracking.
void SmartSelectAbandon(KV_SITE *site);

} // namespace kvapi::selection
