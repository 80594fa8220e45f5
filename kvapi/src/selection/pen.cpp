// The pen: square or round stamps sized by the tablet pressure, combined into the selection.
#include "tool_clicks.h"

#include "../preview/suspend.h"

namespace kvapi::selection {
namespace {

constexpr int kRoundingForStamp = 32;

FragmentRef StampAt(KV_SITE *site, QWidget *window, POINT client) {
    const GlobalSelection &s = State();
    int32_t pressure = 0;
    // Pressure and range start at 0, so those are the values scaled below if the tablet call
    // writes nothing.
    int32_t range = 0;
    VXTablet_GetPressure(site, reinterpret_cast<intptr_t>(&pressure), reinterpret_cast<intptr_t>(&range));
    const auto size =
        static_cast<int>(PressureScaledSize(static_cast<unsigned>(s.styles.PenSize()),
                                            static_cast<unsigned>(pressure), static_cast<unsigned>(range)));
    if (size <= 0)
        return nullptr;
    POINT point = client;
    VXClientToWA(site, window, &point, kRoundingForStamp);
    // Half the size is truncated: at x 20, size 5 covers 18 to 22 and size 4 covers 18 to 21.
    const VXRect rect{point.x - size / 2, point.y - size / 2, size, size};
    FragmentRef stamp(s.styles.PenIsEllipse() ? CreateEllipticFrg(&rect, 0) : CreateRectFrg(&rect, 0));
    ApplyEdgeAntialiasing(stamp.get());
    return stamp;
}

} // namespace

bool PenStamp(KV_SITE *site, QWidget *window, POINT client, int defaultFlags, bool processing) {
    GlobalSelection &s = State();
    const FragmentRef stamp = StampAt(site, window, client);
    if (!stamp)
        return false;
    // Only a stroke without flags takes the default, so later stamps combine as the first did.
    // PenTrackingEnd sets the flags back to 0 for the next stroke.
    if (!s.dragFlags)
        s.dragFlags = defaultFlags;
    Commit(site, window, stamp.get(), processing);
    return true;
}

// Begins a stroke only if a first stamp can be made; otherwise the state is left alone and no
// auto-scroll is started.
void PenStart(KV_SITE *site, QWidget *window, POINT client) {
    GlobalSelection &s = State();
    const FragmentRef stamp = StampAt(site, window, client);
    if (!stamp)
        return;
    s.penDrawing = true;
    s.penTracking = true;
    ShowEdges(site);
    VXInitAutoScroll(site, window);
    StoreProcessed(site, window, stamp.get(), s.droppedByNewClick ? 2 : 0);
}

void PenTrackingEnd(KV_SITE *site, QWidget *window) {
    GlobalSelection &s = State();
    s.penTracking = false;
    VXTerminateAutoScroll(site);
    s.dragFlags = 0;
    preview::ClearSuspension();
    // This reference is taken before the window's fragment is freed and keeps it usable for the
    // processing that follows.
    const FragmentRef fragment = WindowFragment(site, window, s);
    if (!fragment)
        return;
    VXFreeImageFrg(site, window, 2, GetFragmentType(fragment.get()));
    const FragmentRef processed(reinterpret_cast<FRAGMENT>(
        VXProcessImageFrg(site, window, reinterpret_cast<intptr_t>(fragment.get()), 0)));
    // When processing yields nothing, the unprocessed fragment goes back, so the window does not
    // lose its selection.
    VXSetImageFrg(site, processed ? processed.get() : fragment.get(), window, 2, 0);
}

} // namespace kvapi::selection
