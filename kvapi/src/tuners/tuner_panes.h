#pragma once
// The tuner a pane of a pane dialog stands for.
#include <kvapi_tuners.h>

#include <string>

namespace kvapi::tuners {

// Null for a pane that is not a pane tuner's.
const KV_TUNERBLOCK *TunerBlockOfPane(const KV_PANE *pane);

// Closes the tool's open pane tuners: their panes leave the pane dialog the tool is giving up.
void DetachPaneTuners(KV_SITE *site, KV_TOOL *tool);

// The caption of a tuner's pane as its plug-in's template gives it now; empty without one.
std::u16string TunerPaneCaption(KV_SITE *site, const KV_TUNERBLOCK &block);

} // namespace kvapi::tuners
