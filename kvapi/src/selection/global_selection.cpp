/*
 * Binds the process-wide selection state to one image window and keeps the host's main handler in
 * step with the selection that window holds. Bind looks up the paint state, WindowFragment reads
 * the held fragment, and RefreshMainHandler passes fragment, type and inversion on to the handler.
 * A finished shape enters through StoreProcessed, which replaces the selection, or through Commit,
 * which combines it with the old one under the drag's flags; both mark the paint state and then
 * refresh. That refresh may end the running drag and clear its flags, so anything needed from the
 * drag must be read beforehand.
 */
#include "global_selection.h"

#include "smart_select_state.h"

#include <QRegion>
#include <QWidget>

namespace kvapi::selection {
namespace {

constexpr int kRoundingForUpdate = 64;
constexpr BITOP kAddCode = 14;

// The client rectangle a fragment covers; an inverted fragment covers the whole client area.
QRect ClientBound(KV_SITE *site, QWidget *window, FRAGMENT fragment) {
    // An inverted fragment selects what lies outside its shape, so its own bound would miss most
    // of the affected area.
    if (IsFrgInverted(fragment))
        return window->rect();
    VXRect bound{};
    GetFragmentBoundRect(fragment, &bound);
    RECT rect{bound.x, bound.y, bound.x + bound.width, bound.y + bound.height};
    VXWAToClientRect(site, window, &rect, kRoundingForUpdate);
    // QRect takes inclusive corners while RECT's right and bottom are exclusive, hence the -1:
    // left 10 and right 15 give columns 10 to 14, width 5. normalized() then swaps corners that
    // come out reversed.
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)).normalized();
}

} // namespace

GlobalSelection::GlobalSelection() : smart(std::make_unique<SmartSelectState>()) {}

GlobalSelection::~GlobalSelection() = default;

bool GlobalSelection::ToolReady() const {
    return window && paint && !Has(kNoToolActive) && toolCode != kToolNone;
}

GlobalSelection &State() {
    static GlobalSelection state;
    return state;
}

// The caller owns the returned reference and releases it when it leaves scope. The lookup uses the
// state's current fragmentType, so changing that field first changes what is looked up.
FragmentRef WindowFragment(KV_SITE *site, QWidget *window, const GlobalSelection &state) {
    if (!window || !state.paint || state.paint->state < 0 || state.paint->state > 3)
        return nullptr;
    return FragmentRef(static_cast<FRAGMENT>(VXGetImageFrg(site, window, 0, state.fragmentType)));
}

bool HoldsSelection(KV_SITE *site, QWidget *window, const GlobalSelection &state) {
    return WindowFragment(site, window, state) != nullptr;
}

void ShowEdges(KV_SITE *site) {
    VXHideSelectionEdges(site, State().mainHandler, 0);
}

void ApplyEdgeAntialiasing(FRAGMENT fragment) {
    if (fragment)
        EnableFrgEdgeAntialiasing(fragment, State().edgeAntialiasing);
}

// Clears the drag flags, detaches the tracking handler from its window and then ends its
// selection. The pending fragment is released on return, after both host calls.
void EndDrag(KV_SITE *site) {
    GlobalSelection &s = State();
    s.dragFlags = 0;
    // Taken out first, so a tracking end callback the host makes meanwhile finds nothing to commit.
    FragmentRef pending = std::move(s.pending);
    if (s.trackingHandler) {
        VXSetSelHandlerWnd(site, s.trackingHandler, nullptr);
        VXEndSelectFrg(site, s.trackingHandler);
    }
}

void RefreshMainHandler(KV_SITE *site, bool update, const QRegion *region) {
    GlobalSelection &s = State();
    const FragmentRef fragment = WindowFragment(site, s.window, s);
    int type = s.fragmentType;
    if (fragment) {
        if (s.paint)
            s.paint->inversion = IsFrgInverted(fragment.get());
        type = GetFragmentType(fragment.get());
    }
    if (update && s.mainHandler) {
        VXSetSelHandlerFrg(site, s.mainHandler, fragment.get(), reinterpret_cast<intptr_t>(region));
        VXSetDefFrgType(site, s.mainHandler, type);
        VXSetDefFrgInversion(site, s.mainHandler, s.paint ? s.paint->inversion : 0);
    }
    // A commit made while kModifyState is set ends its drag here, through its own refresh. With
    // the flag clear, flags and pending fragment are left as they are.
    if (s.Has(kModifyState) && (s.dragFlags || s.pending))
        EndDrag(site);
}

void Bind(KV_SITE *site, QWidget *window) {
    GlobalSelection &s = State();
    s.window = window;
    s.paint = window ? reinterpret_cast<PaintState *>(VXGetImageFragPaintStruct(site, window, s.fragmentType))
                     : nullptr;
    // Errors stay frozen until the last line, so an early return added between the two calls would
    // leave them frozen.
    VXFreezeError(site);
    if (s.window && s.paint) {
        VXSetSelHandlerWnd(site, s.mainHandler, window);
        // The window decides how the next shape starts: a held fragment turns combining on, an
        // empty window turns it off and restores the tool's own fragment type.
        if (const FragmentRef fragment = WindowFragment(site, window, s)) {
            s.paint->inversion = IsFrgInverted(fragment.get());
            s.Set(kModifyState, true);
        } else {
            s.fragmentType = s.ToolDefaultType();
            s.Set(kModifyState, false);
        }
        RefreshMainHandler(site, true, nullptr);
    } else {
        VXSetSelHandlerWnd(site, s.mainHandler, nullptr);
        // Without a window or paint state there is nothing to hand over, but a drag still running
        // in combining mode is ended.
        RefreshMainHandler(site, false, nullptr);
    }
    VXUnfreezeError(site);
}

void StoreProcessed(KV_SITE *site, QWidget *window, FRAGMENT fragment, int mode) {
    GlobalSelection &s = State();
    const FragmentRef processed(
        reinterpret_cast<FRAGMENT>(VXProcessImageFrg(site, window, reinterpret_cast<intptr_t>(fragment), 0)));
    VXSetImageFrg(site, processed ? processed.get() : fragment, window, mode, 0);
    // Set before the refresh, because WindowFragment refuses a state outside 0 to 3 and the new
    // selection would not be found.
    if (s.paint)
        s.paint->state = 3;
    ShowEdges(site);
    RefreshMainHandler(site, true, nullptr);
}

void Commit(KV_SITE *site, QWidget *window, FRAGMENT fragment, bool processing) {
    GlobalSelection &s = State();
    if (!fragment || !window)
        return;
    // Read now, since the refresh at the end can reset dragFlags.
    const BITOP code = CombinationCode(s.dragFlags);
    const FragmentRef old = WindowFragment(site, window, s);
    QRegion region;
    FragmentRef result;
    if (!old) {
        const FRGITEM item{kAddCode, fragment};
        result.reset(CreateComplexFrg(1, &item));
    } else {
        QRect update = ClientBound(site, window, fragment);
        // Code 14 is binary 1110, so bit 2 is set and only the new shape's area is updated. A code
        // such as 8, binary 1000, has it clear and adds the old selection's area.
        if (!(code & 2))
            update |= ClientBound(site, window, old.get());
        region = QRegion(update);
        if (GetFragmentType(old.get()) != FRG_COMPLEX) {
            // A simple fragment cannot take further items, so it becomes the first item of a new
            // complex one, which is then given the current inversion.
            const FRGITEM item{kAddCode, old.get()};
            result.reset(CreateComplexFrg(1, &item));
            if (result)
                SetFrgInversion(result.get(), s.paint ? s.paint->inversion : 0);
        } else if (processing) {
            result.reset(CreateFragmentIndirect(old.get()));
        } else {
            // old and result now refer to one fragment and each releases it once, so a second
            // reference is needed.
            ShareFragment(old.get());
            result.reset(old.get());
        }
        if (result && !AddToComplexFrg(result.get(), fragment, code))
            result.reset();
    }
    // A failed combination leaves the window's selection as it was and skips the refresh, so
    // callers end the drag themselves.
    if (!result)
        return;
    if (processing) {
        const FragmentRef processed(reinterpret_cast<FRAGMENT>(
            VXProcessImageFrg(site, window, reinterpret_cast<intptr_t>(result.get()), 0)));
        VXSetImageFrg(site, processed ? processed.get() : result.get(), window, 0, 0);
    } else {
        VXSetImageFrg(site, result.get(), window, 2, 0);
    }
    if (s.paint)
        s.paint->state = 3;
    RefreshMainHandler(site, true, region.isEmpty() ? nullptr : &region);
}

} // namespace kvapi::selection
