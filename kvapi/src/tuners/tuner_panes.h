#pragma once
// The tuner a pane of a pane dialog stands for.
#include <kvapi_tuners.h>

namespace kvapi::tuners {

// Null for a pane that is not a pane tuner's.
const KV_TUNERBLOCK *TunerBlockOfPane(const KV_PANE *pane);

} // namespace kvapi::tuners
