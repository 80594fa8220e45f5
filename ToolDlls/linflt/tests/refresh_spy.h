#pragma once
// The preview refreshes the plug-ins ask for. The test program defines the refresh export itself
// and exports it, so the plug-ins' calls land there first; each call is counted and passed on.
namespace linflt::testing {

int PreviewRefreshes();
void ClearPreviewRefreshes();

} // namespace linflt::testing
