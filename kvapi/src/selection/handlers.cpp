// The two selection handlers the host draws shapes with, their callbacks, and the state's hook.
#include "global_selection.h"

#include "../preview/suspend.h"

namespace kvapi::selection {
namespace {

// These small numbers travel in the descriptor's window field in place of a real widget pointer
// and must not be dereferenced.
enum : intptr_t { kTrackingKind = 0, kMainKind = 1 };
constexpr uint32_t kSelectionHookMask = 0x1007;
constexpr int kTrackingAspectMode = 2;

// A failed bound query counts as empty, as does a shape with no width or height, such as one 40
// wide and 0 high.
bool BoundIsEmpty(FRAGMENT fragment) {
    VXRect bound{};
    return !GetFragmentBoundRect(fragment, &bound) || bound.width <= 0 || bound.height <= 0;
}

// Makes the finished shape the window's selection. The fragment stays the caller's; processed and
// copy live until the function returns, so whichever of the three is stored remains valid through
// the refresh.
void StoreEndedShape(KV_SITE *site, FRAGMENT fragment) {
    GlobalSelection &s = State();
    preview::ClearSuspension();
    ApplyEdgeAntialiasing(fragment);
    FragmentRef processed(reinterpret_cast<FRAGMENT>(
        VXProcessImageFrg(site, s.window, reinterpret_cast<intptr_t>(fragment), 0)));
    FRAGMENT stored = processed ? processed.get() : fragment;
    // A host that moves the selection itself may hand back the same complex fragment: store a copy.
    FragmentRef copy;
    // The pointers are also equal when the host returned nothing and the shape itself is stored.
    // If the copy fails, the original is used.
    if (s.movingAllowed && stored == fragment && GetFragmentType(fragment) == FRG_COMPLEX) {
        copy.reset(CreateFragmentIndirect(fragment));
        if (copy)
            stored = copy.get();
    }
    // The mode is 2 when this shape's first click removed an older selection, otherwise 0. The
    // flag is reset straight after so that it counts for one shape.
    VXSetImageFrg(site, stored, s.window, s.droppedByNewClick ? 2 : 0, 0);
    s.droppedByNewClick = false;
    s.newSelection = false;
    if (s.paint)
        s.paint->state = 3;
    ShowEdges(site);
    RefreshMainHandler(site, true, nullptr);
}

// Puts the handler back to the state's defaults after a shape that came to nothing, restores the
// edge setting that ShowEdges overrode, and resumes the previews suspended while it was drawn.
void ForgetEndedShape(KV_SITE *site) {
    GlobalSelection &s = State();
    VXSetDefFrgType(site, s.mainHandler, s.fragmentType);
    VXSetDefFrgInversion(site, s.mainHandler, s.paint ? s.paint->inversion : 0);
    VXHideSelectionEdges(site, s.mainHandler, s.edgesHidden);
    s.Set(kModifyState, false);
    s.newSelection = false;
    preview::ResumeSuspended(site);
}

intptr_t MainFragmentCallback(KV_SITE *site, intptr_t value, intptr_t, intptr_t tracking, intptr_t) {
    GlobalSelection &s = State();
    ShowEdges(site);
    auto *fragment = reinterpret_cast<FRAGMENT>(value);
    // While the shape is still being drawn nothing is stored; only the last call, with tracking 0,
    // gets past this point.
    if (tracking) {
        preview::Suspend();
        return 0;
    }
    if (fragment && BoundIsEmpty(fragment))
        fragment = nullptr;
    if (!fragment) {
        ForgetEndedShape(site);
        return 0;
    }
    StoreEndedShape(site, fragment);
    // Mode 1 leaves the flag alone, so the next plain click starts afresh. Other modes combine
    // from the second shape on. Setting it after the store keeps that store's refresh from ending
    // a drag on its account.
    if (s.mode != 1)
        s.Set(kModifyState, true);
    return 0;
}

intptr_t MainQueryCallback(KV_SITE *, intptr_t, intptr_t, intptr_t) {
    const GlobalSelection &s = State();
    return s.movingAllowed || s.toolCode != kToolNone ? 1 : 0;
}

// Nothing is left to do, since the main fragment callback has already stored or dropped the shape.
intptr_t MainEndCallback(KV_SITE *, intptr_t, intptr_t) {
    return 0;
}

void CommitPending(KV_SITE *site) {
    GlobalSelection &s = State();
    ShowEdges(site);
    // The commit's refresh ends the drag, which frees the pending fragment: keep it until then.
    const FragmentRef pending = std::move(s.pending);
    Commit(site, s.window, pending.get(), true);
    // Needed when the commit returns early or its refresh leaves the drag running. dragFlags must
    // survive until Commit has read them, so this cannot move up.
    EndDrag(site);
}

intptr_t TrackingFragmentCallback(KV_SITE *site, intptr_t value, intptr_t, intptr_t tracking, intptr_t) {
    GlobalSelection &s = State();
    auto *fragment = reinterpret_cast<FRAGMENT>(value);
    if (!fragment) {
        EndDrag(site);
        return 0;
    }
    // The state keeps its own reference, because pending outlives this call. Sharing before the
    // reset also keeps the fragment alive if it is the one already pending.
    ShareFragment(fragment);
    s.pending.reset(fragment);
    ApplyEdgeAntialiasing(fragment);
    // A line stays pending even after its last fragment and is committed by the end callback;
    // other tools commit as soon as tracking is 0.
    if (s.toolCode == kToolLine || tracking)
        return 0;
    CommitPending(site);
    return 0;
}

intptr_t TrackingEndCallback(KV_SITE *site, intptr_t, intptr_t) {
    // A shape committed by the fragment callback was moved out of pending, so it is not committed
    // a second time here.
    if (State().initialised && State().pending)
        CommitPending(site);
    return 0;
}

} // namespace

// Overwrites the stored handles, so earlier ones must be deleted first. On false, whatever was
// made stays in the state, and DeleteHandlersAndHook can clear such a partial set because it tests
// each handle.
bool MakeHandlersAndHook(KV_SITE *site) {
    GlobalSelection &s = State();
    const auto block = reinterpret_cast<intptr_t>(&s);
    const KV_SELHANDLERDESC mainDescriptor{reinterpret_cast<QWidget *>(kMainKind),
                                           &MainFragmentCallback,
                                           &MainQueryCallback,
                                           &MainEndCallback,
                                           nullptr,
                                           block};
    // The descriptor may be a local, as VXCreateSelHandler copies it into the handler's block.
    s.mainHandler = VXCreateSelHandler(site, &mainDescriptor);
    if (!s.mainHandler)
        return false;
    VXSetAspect(site, s.mainHandler, s.aspectMode, s.aspectValue);
    VXHideSelectionEdges(site, s.mainHandler, s.edgesHidden);
    VXSetStatusBarSources(site, s.mainHandler, 0, s.statusSource);
    VXBeginSelectFrg(site, s.mainHandler, 0, 0);

    s.dragFlags = 0;
    s.penTracking = false;
    s.pending.reset();

    const KV_SELHANDLERDESC trackingDescriptor{reinterpret_cast<QWidget *>(kTrackingKind),
                                               &TrackingFragmentCallback,
                                               nullptr,
                                               &TrackingEndCallback,
                                               nullptr,
                                               block};
    s.trackingHandler = VXCreateSelHandler(site, &trackingDescriptor);
    if (!s.trackingHandler)
        return false;
    VXSetAspect(site, s.trackingHandler, kTrackingAspectMode, 0);
    VXSetStatusBarSources(site, s.trackingHandler, 0, s.statusSource);

    // No module: the procedure lives in this library, which outlives its own state's hook.
    const KV_HOOK hook{&SelectionHookProc, block, kSelectionHookMask, nullptr};
    // Installed last: the procedure answers its install notice with Bind, which passes the window
    // to mainHandler.
    s.hook = VXSetVXHook(site, &hook);
    return s.hook != nullptr;
}

void DeleteHandlersAndHook(KV_SITE *site) {
    GlobalSelection &s = State();
    if (s.trackingHandler)
        VXDeleteSelHandler(site, s.trackingHandler);
    if (s.mainHandler)
        VXDeleteSelHandler(site, s.mainHandler);
    // Cleared so that a repeated call does nothing and EndDrag and the refresh skip the deleted
    // handlers.
    s.trackingHandler = nullptr;
    s.mainHandler = nullptr;
    if (s.hook)
        VXRemoveVXHook(site, s.hook);
    s.hook = nullptr;
}

} // namespace kvapi::selection
