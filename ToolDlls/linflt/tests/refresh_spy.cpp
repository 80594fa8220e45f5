/*
 * Counts calls to the refresh export in an atomic, which tests read and reset, and forwards each
 * to the next definition.
 */
#include "refresh_spy.h"

#include <kvapi_preview.h>

#include <dlfcn.h>

#include <atomic>

namespace linflt::testing {
namespace {

std::atomic<int> gRefreshes{0};

} // namespace

int PreviewRefreshes() {
    return gRefreshes.load();
}

void ClearPreviewRefreshes() {
    gRefreshes = 0;
}

} // namespace linflt::testing

extern "C" KVAPI_API int VXPreview_Refresh(KV_SITE *site, KV_TOOL *tool) {
    ++linflt::testing::gRefreshes;
    using Refresh = int (*)(KV_SITE *, KV_TOOL *);
    // RTLD_NEXT skips this definition, which would otherwise call itself; the lookup runs once.
    static const auto library = reinterpret_cast<Refresh>(dlsym(RTLD_NEXT, "VXPreview_Refresh"));
    return library ? library(site, tool) : 0;
}
