#pragma once
// The magic wand: the mask of the pixels close to a seed pixel's colour, all of them or the
// region connected to the seed, and the click that makes it from a window's document.
#include "global_selection.h"
#include "wand_similarity.h"

#include <kvwa/work_area.h>

namespace kvapi::selection {

enum WandCode : int { kWandDone = 0, kWandAborted = 1, kWandFailed = 16 };

// The selection mask of picture (at origin 0, 0) for the seed; pixels where layerMask (when
// given) is 0 are left out. progress: the host's indicator, asked between rows (0 for none).
int MakeWandMask(KV_SITE *site, KvWA2000::WA *picture, KvWA2000::WA *layerMask, POINT seed,
                 const WandStyle &style, intptr_t progress, FragmentRef &result);

// The wand's fragment for a click at a client point of the window; null when there is none.
FragmentRef WandSelection(KV_SITE *site, QWidget *window, POINT client);

} // namespace kvapi::selection
