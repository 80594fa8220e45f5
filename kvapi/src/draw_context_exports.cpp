// Exports that go through the draw context the host keeps for an image window. Only the
// context's inline transform and its virtual operations are used, so kvblit is not linked.
#include <kvapi.h>
#include <kvblit/drawcontext.h>

namespace {

enum : int { kRoundingForInvalidate = 16 };

// Runs operation on the window's draw context and answers its result, or answers 0 without running
// it when there is no context.
template <typename Operation> int WithContext(KV_SITE *site, QWidget *window, Operation operation) {
    KV_DRAWCONTEXT *context = VXGetImageDrawContext(site, window);
    if (!context)
        return 0;
    return operation(*context);
}

// The rectangle of window pixels handed on for work-area rect: both corners mapped forward, the
// vertical sides swapped as the host's document expects them.
RECT MappedForInvalidate(const KV_DRAWCONTEXT &context, const RECT &rect) {
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    context.ClientToWA(topLeft, kRoundingForInvalidate);
    context.ClientToWA(bottomRight, kRoundingForInvalidate);
    // Corners mapped to (10, 20) and (30, 40) come back as left 10, top 40, right 30, bottom 20.
    return RECT{topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
}

int Invalidate(KV_SITE *site, QWidget *window, const RECT *rect, intptr_t value, int fast) {
    // The context is required even when rect is null and nothing has to be mapped.
    KV_DRAWCONTEXT *context = VXGetImageDrawContext(site, window);
    if (!context)
        return 0;
    // The object obtained here must go back through VXReleaseObj. Both early returns happen while
    // none is held, so they have nothing to release.
    void *object = VXGetImageObj(site, window);
    if (!object)
        return 0;
    RECT mapped{};
    if (rect)
        mapped = MappedForInvalidate(*context, *rect);
    // A null rect is passed on as null, not as the empty rectangle in mapped.
    VXInvalidateObjRect(site, object, rect ? &mapped : nullptr, value, fast);
    VXSetImageDirtyFlag(site, window, 1);
    // The caller gets the answer of the release, not of the invalidation.
    return VXReleaseObj(site, object);
}

} // namespace

extern "C" {

KVAPI_API int VXClientToWA(KV_SITE *site, QWidget *window, POINT *point, int rounding) {
    // The comma makes the answer 1 once the context has been given the point; on 0 the point was
    // not touched.
    return WithContext(site, window, [&](KV_DRAWCONTEXT &c) { return c.ClientToWA(point, rounding), 1; });
}

KVAPI_API int VXClientToWARect(KV_SITE *site, QWidget *window, RECT *rect, int rounding) {
    return WithContext(site, window, [&](KV_DRAWCONTEXT &c) { return c.ClientToWARect(rect, rounding), 1; });
}

KVAPI_API int VXWAToClient(KV_SITE *site, QWidget *window, POINT *point, int rounding) {
    return WithContext(site, window, [&](KV_DRAWCONTEXT &c) { return c.WAToClient(point, rounding), 1; });
}

KVAPI_API int VXWAToClientRect(KV_SITE *site, QWidget *window, RECT *rect, int rounding) {
    return WithContext(site, window, [&](KV_DRAWCONTEXT &c) { return c.WAToClientRect(rect, rounding), 1; });
}

KVAPI_API int VXAnimationBegin(KV_SITE *site, QWidget *window, uint32_t start, uint32_t count,
                               PALETTEENTRY *entries) {
    // The context's own answer is passed on here, where the coordinate exports above answer a
    // fixed 1.
    return WithContext(site, window, [&](KV_DRAWCONTEXT &c) {
        return c.BeginPaletteAnimation(window, start, count, entries);
    });
}

KVAPI_API int VXAnimateWAPalette(KV_SITE *site, QWidget *window, uint32_t start, uint32_t count,
                                 PALETTEENTRY *entries) {
    return WithContext(site, window,
                       [&](KV_DRAWCONTEXT &c) { return c.AnimatePalette(window, start, count, entries); });
}

KVAPI_API void VXAnimationEnd(KV_SITE *site, QWidget *window) {
    // The 0 only gives the lambda the int that WithContext returns; it is then dropped.
    WithContext(site, window, [&](KV_DRAWCONTEXT &c) { return c.EndPaletteAnimation(window), 0; });
}

KVAPI_API int VXInvalidateImageRect(KV_SITE *site, QWidget *window, const RECT *rect, intptr_t value) {
    return Invalidate(site, window, rect, value, 0);
}

// Takes the same path as VXInvalidateImageRect, corner mapping and dirty flag included; only the
// last argument to VXInvalidateObjRect differs, 1 instead of 0.
KVAPI_API int VXInvalidateFastImageRect(KV_SITE *site, QWidget *window, const RECT *rect, intptr_t value) {
    return Invalidate(site, window, rect, value, 1);
}
}
