// The preview follows the host through the hook chain: image changes, layer and window changes,
// selection changes and real runs of the active tool.
#include "preview_state.h"

#include <kvapi_exec.h>
#include <kvapi_selection.h>

#include <QWidget>

namespace kvapi::preview {
namespace hook_internal {

// From kImageReplaced on these are not messages: the first three are wParam values of
// kSingleLayerChanged, the next two are compared with the low byte of the hook class, and kPassOn
// is a return value of Hook.
enum : uint32_t {
    kImageChanging = 1242,
    kLayerChanged = 1243,
    kWindowActivated = 1244,
    kSingleLayerChanged = 1245,
    kSmoothEdgeReady = 1248,
    kAnimationPermission = 1251,
    kImageReplaced = 0,
    kSelectionSet = 4,
    kSelectionRemoved = 6,
    kClassImageWindow = 4,
    kClassRuns = 2,
    kPassOn = 2,
};

} // namespace hook_internal

using namespace hook_internal;

int Preview::Hook(const KV_MSG *event, uint32_t hookClass, uint32_t *answer) {
    if (event->message == kKvHookInstalled || event->message == kKvHookRemoved) {
        *answer = 0;
        return 1;
    }
    if ((hookClass & 0xff) == kClassRuns && event->message == kKvRunNoticeEvent) {
        // A real run of the active tool begins: the preview's pixels are no longer its own.
        const auto *notice = reinterpret_cast<const KV_RUNNOTICE *>(event->lParam);
        if (notice && notice->tool == active_) {
            // The worker is joined before ReleaseStored frees the work areas it uses. Nothing is
            // put back, because restoring saved_ here would write over the layer the real run
            // works on. With mayRun_ false, Apply does nothing until a later Start.
            StopWorker(true);
            sourceInvalid_ = true;
            mayRun_ = false;
            ReleaseStored();
        }
        return kPassOn;
    }
    if ((hookClass & 0xff) != kClassImageWindow)
        return kPassOn;
    const int layer = int(event->lParam);
    switch (event->message) {
    // With wParam 0 the preview is taken off the image; otherwise it is set up again from the
    // changed pixels.
    case kImageChanging:
        if (event->wParam == 0) {
            if (layer == -1)
                StopWorker(true);
            else if (animation_)
                EndAnimation(1);
            else
                PutBack(false, true);
            sourceInvalid_ = true;
        } else if (layer == -1) {
            StopWorker(true);
        } else if (ShowsSingleLayer(window_)) {
            // Single-layer documents report their changes with 1245.
        } else if (animation_) {
            ResetTool(true);
        } else if (Running() && Prepare(layer)) {
            Start();
        }
        break;
    case kLayerChanged:
        if (Running() && layer != -1) {
            // Prepare releases saved_ near its start, so the old pixels have to go back before it.
            PutBack(false, true);
            if (Prepare(layer))
                Start();
        }
        break;
    case kWindowActivated:
        // A message with wParam 0 counts only when lParam is 0 too, and then leaves the preview
        // without a window.
        if (event->wParam || event->lParam == 0) {
            QWidget *window = event->wParam ? event->window : nullptr;
            if (window != window_) {
                // PutBack writes to window_, so it has to run before window_ moves on to the new
                // window.
                if (animation_)
                    EndAnimation(1);
                else
                    PutBack(false, true);
                selectionChanged_ = true;
                sourceInvalid_ = true;
                ReleaseStored();
                window_ = window;
                // The new window's document decides whether the tool animates.
                if (active_ && AnimatesIn(active_, window) != animation_)
                    ResetTool(false);
                else if (Running() && Prepare(ActiveLayer()))
                    Start();
            }
        }
        break;
    case kSingleLayerChanged:
        if (event->wParam == kImageReplaced) {
            if (!animation_)
                ResetTool(true);
            else if (Running() && Prepare(ActiveLayer()))
                Start();
            break;
        }
        // The two selection values share the mask rebuild below; other wParam values change
        // nothing here.
        if (event->wParam != kSelectionSet && event->wParam != kSelectionRemoved)
            break;
        [[fallthrough]];
    case kSmoothEdgeReady:
        if (event->window == window_) {
            PutBack(false, true);
            // A preview that cannot restart now keeps the change for later: selectionChanged_
            // makes the next Prepare rebuild the mask, and sourceInvalid_ makes the next Show call
            // Prepare.
            selectionChanged_ = true;
            if (Running() && Prepare(ActiveLayer()))
                Start();
            else
                sourceInvalid_ = true;
        }
        break;
    case kAnimationPermission:
        if (reinterpret_cast<QWidget *>(event->lParam) == window_.data()) {
            animationAllowed_ = event->wParam != 0;
            ResetTool(false);
        }
        break;
    default:
        break;
    }
    return kPassOn;
}

} // namespace kvapi::preview
