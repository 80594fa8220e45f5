#include <lacewyn/picture/tool_filters.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/picture/tool_runner.h>

#include <kvapi.h>

#include <cstdio>

namespace lacewyn {

namespace {

// The application's tool site, null before the host site starts or without an application.
KV_SITE *ApplicationToolSite() {
    AppContext *app = detail::CurrentApp();
    return app ? app->ToolSite() : nullptr;
}

// Runs the tool on a copy that shares the picture's bands until the tool writes.
OwnedWorkArea FilterThroughTool(KV_SITE *site, const KvWA2000::WA *picture, const char *idName,
                                const char *params, const char *format) {
    if (!site || !picture)
        return nullptr;
    OwnedWorkArea copy = NewWorkArea(*picture);
    if (!copy || !RunToolOnWA(site, idName, copy.get(), params, format, nullptr))
        return nullptr;
    return copy;
}

// "3,3,0,0": the window's width and height, then two zeros.
OwnedWorkArea WindowFilter(KV_SITE *site, const KvWA2000::WA *picture, const char *idName) {
    char params[32];
    std::snprintf(params, sizeof params, "%d,%d,0,0", 3, 3);
    return FilterThroughTool(site, picture, idName, params, "%d,%d,%d,%d");
}

} // namespace

bool ToolRegistered(KV_SITE *site, const char *idName) {
    return site && idName && VXGetRegToolIDNumber(site, idName) > 0;
}

OwnedWorkArea HandDrawWA(KV_SITE *site, const KvWA2000::WA *picture) {
    return WindowFilter(site, picture, kHandDrawingTool);
}

OwnedWorkArea SharpenWA(KV_SITE *site, const KvWA2000::WA *picture) {
    return WindowFilter(site, picture, kSharpenTool);
}

OwnedWorkArea SmoothWA(KV_SITE *site, const KvWA2000::WA *picture) {
    char params[16];
    std::snprintf(params, sizeof params, "%d", 9);
    return FilterThroughTool(site, picture, kSmoothTool, params, "%d");
}

OwnedWorkArea HandDrawWA(const KvWA2000::WA *picture) {
    return HandDrawWA(ApplicationToolSite(), picture);
}

OwnedWorkArea SharpenWA(const KvWA2000::WA *picture) {
    return SharpenWA(ApplicationToolSite(), picture);
}

OwnedWorkArea SmoothWA(const KvWA2000::WA *picture) {
    return SmoothWA(ApplicationToolSite(), picture);
}

} // namespace lacewyn
