// The state's hook procedure: image-window mouse, cursor and key events, the host's style-dialog
// notices and the hook's own install and removal notices.
#include "global_selection.h"
#include "smart_select.h"
#include "tool_clicks.h"

#include "../preview/suspend.h"

#include <platform/win32/events.h>

namespace kvapi::selection {
namespace {

constexpr int kPassOn = 2;
constexpr uint32_t kImageWindowClass = 4;
constexpr uint32_t kStyleNoticeClass = 2;
constexpr uint32_t kWindowActivated = 1244;
constexpr uint32_t kStyleRecordChanged = 1495;
constexpr uint32_t kStyleOwnerReleased = 1498;
constexpr uint32_t kStyleOwnerTaken = 1499;
constexpr int kLastBoundStyleKind = 3;

// The return value 1 marks the event as dealt with; result goes to the host through answer, which
// may be null.
int Handled(uint32_t *answer, uint32_t result) {
    if (answer)
        *answer = result;
    return 1;
}

POINT ClientPoint(const KV_MSG &event) {
    return platform::win32::PointFromParam(event.lParam);
}

// The wand's or art text's fragment becomes the selection; the click is swallowed either way.
int OwnFragmentClick(KV_SITE *site, const KV_MSG &event, uint32_t *answer) {
    GlobalSelection &s = State();
    // StoreProcessed does not take the fragment over; it is released at the end of this if.
    if (FragmentRef fragment = MakeClickFragment(site, s.window, ClientPoint(event)))
        StoreProcessed(site, s.window, fragment.get(), 0);
    // Judged by what the window holds rather than by whether this click made a fragment, so a
    // click that yields nothing still leaves an existing selection ready for combining.
    if (HoldsSelection(site, s.window, s))
        s.Set(kModifyState, true);
    return Handled(answer, 0);
}

// The tools' own work after a plain click; the host's handler draws the other shapes.
int ToolClick(KV_SITE *site, const KV_MSG &event, uint32_t *answer) {
    GlobalSelection &s = State();
    switch (s.toolCode) {
    case kToolWand:
    case kToolArtText:
        return OwnFragmentClick(site, event, answer);
    case kToolSmartSelect:
        SmartSelectStart(site, event);
        return Handled(answer, 0);
    case kToolPen:
        // The pen starts a drawing of its own only in a window without a selection.
        if (HoldsSelection(site, s.window, s))
            return kPassOn;
        PenStart(site, s.window, ClientPoint(event));
        return Handled(answer, 0);
    default:
        return kPassOn;
    }
}

// Starts a selection from nothing: drops the old one, resets type and inversion, rebinds, and then
// handles the click as a first shape.
int NewSelection(KV_SITE *site, const KV_MSG &event, uint32_t *answer) {
    GlobalSelection &s = State();
    // A polygon takes several clicks. The first sets newSelection and the later ones pass straight
    // to the host's handler, until the finished or abandoned shape clears the flag; otherwise each
    // corner would start over.
    if (s.newSelection && s.toolCode == kToolPolygon && s.fragmentType == FRG_POLYGON)
        return kPassOn;
    s.newSelection = true;
    if (s.toolCode != kToolWand)
        preview::Suspend();
    s.Set(kModifyState, false);
    // Must come before fragmentType is reset, because the lookup goes by the old type.
    if (HoldsSelection(site, s.window, s)) {
        VXSetImageFrg(site, nullptr, s.window, 0, 0);
        s.droppedByNewClick = true;
    }
    // Bind below looks up the paint state and fragment by this type, so it has to be set first.
    s.fragmentType = s.ToolDefaultType();
    if (s.toolCode == kToolLine) {
        VXSetSelHandlerFrg(site, s.mainHandler, nullptr, 0);
        ApplyLineDefaults(site, s.mainHandler, s.styles);
    } else if (s.toolCode == kToolPolygon) {
        ShowEdges(site);
    }
    // Zeroed before Bind, whose refresh hands this value to the main handler.
    if (s.paint)
        s.paint->inversion = 0;
    VXSetDefFrgInversion(site, s.mainHandler, 0);
    Bind(site, s.window);
    return ToolClick(site, event, answer);
}

// Starts a shape that combines with the window's selection, using the tracking handler so that the
// main one keeps the present selection. A drag already under way gets its further clicks passed
// on.
int CombinedDrag(KV_SITE *site, const KV_MSG &event, uint32_t *answer) {
    GlobalSelection &s = State();
    if (!s.window || !s.paint || s.toolCode == kToolNone || s.dragFlags)
        return kPassOn;
    // Zero means that this click combines nothing. The pen and smart select swallow it, while for
    // other tools it goes on to the host.
    const int flags = ClickFlags(s.mode, HeldKeyFlags(), HoldsSelection(site, s.window, s));
    if (flags == 0)
        return s.toolCode == kToolPen || s.toolCode == kToolSmartSelect ? Handled(answer, 0) : kPassOn;
    // Stored before any shape is made, since Commit derives its combination code from it.
    s.dragFlags = flags;
    switch (s.toolCode) {
    case kToolWand:
    case kToolArtText: {
        VXSetDefFrgType(site, s.trackingHandler, FRG_MASK);
        FragmentRef fragment = MakeClickFragment(site, s.window, ClientPoint(event));
        if (!fragment) {
            // Left set, it would make the test at the top pass on every later click as part of a
            // drag.
            s.dragFlags = 0;
            return Handled(answer, 0);
        }
        VXSetDefFrgInversion(site, s.trackingHandler, 0);
        VXSetSelHandlerWnd(site, s.trackingHandler, s.window);
        VXSetSelHandlerFrg(site, s.trackingHandler, fragment.get(), 0);
        ShowEdges(site);
        // The fragment goes to Commit directly and not through pending, so an end callback raised
        // meanwhile has nothing to commit again.
        Commit(site, s.window, fragment.get(), true);
        // Covers a commit that returned before its refresh could end the drag.
        EndDrag(site);
        return Handled(answer, 0);
    }
    case kToolPen:
        // Routes the following mouse moves and the button release to the pen's combining branch.
        s.penTracking = true;
        VXInitAutoScroll(site, s.window);
        PenStamp(site, s.window, ClientPoint(event), 0, true);
        return Handled(answer, 0);
    case kToolSmartSelect:
        VXInitAutoScroll(site, s.window);
        SmartSelectStart(site, event);
        return Handled(answer, 0);
    default:
        if (s.toolCode == kToolLine)
            ApplyLineDefaults(site, s.trackingHandler, s.styles);
        VXSetDefFrgType(site, s.trackingHandler, s.ToolDefaultType());
        VXSetDefFrgInversion(site, s.trackingHandler, 0);
        VXSetSelHandlerWnd(site, s.trackingHandler, s.window);
        // Type, inversion and window must be set before the host begins drawing. Its result is
        // returned as the hook's own, and the shape comes back through the tracking callbacks.
        return static_cast<int>(VXBeginSelectFrg(site, s.trackingHandler, reinterpret_cast<intptr_t>(&event),
                                                 reinterpret_cast<intptr_t>(answer)));
    }
}

// Chooses between anchoring a running smart selection, starting afresh, combining and drawing a
// first shape. In mode 1 with a selection held, a click without keys replaces it, while one with a
// key held combines with it.
int ButtonDown(KV_SITE *site, const KV_MSG &event, uint32_t *answer) {
    GlobalSelection &s = State();
    if (s.Has(kSmartTracking)) {
        SmartSelectAnchor(site, event);
        return Handled(answer, 0);
    }
    if (s.movingAllowed)
        return kPassOn;
    // Without a ready tool the click is swallowed, whereas moves and releases in that condition
    // are passed on.
    if (!s.ToolReady())
        return Handled(answer, 0);
    if (s.mode == 1) {
        if (!HoldsSelection(site, s.window, s) || HeldKeyFlags() == 0)
            return NewSelection(site, event, answer);
        // Mode 1 does not set this flag when a shape is stored, so it is raised here for the click
        // that combines.
        s.Set(kModifyState, true);
    }
    if (s.Has(kModifyState))
        return CombinedDrag(site, event, answer);
    return ToolClick(site, event, answer);
}

int MouseMove(KV_SITE *site, const KV_MSG &event, uint32_t *answer) {
    GlobalSelection &s = State();
    if (s.Has(kSmartTracking)) {
        SmartSelectMove(site, event);
        return Handled(answer, 0);
    }
    if (s.movingAllowed || !s.ToolReady())
        return kPassOn;
    // penDrawing belongs to a first pen shape and penTracking to one that combines; the two
    // branches stamp with different arguments.
    if (s.penDrawing) {
        PenStamp(site, s.window, ClientPoint(event), 1, false);
        s.dragFlags = 0;
        return Handled(answer, 0);
    }
    if (s.Has(kModifyState) && s.penTracking) {
        PenStamp(site, s.window, ClientPoint(event), 0, false);
        return Handled(answer, 0);
    }
    return kPassOn;
}

int ButtonUp(KV_SITE *site, uint32_t *answer) {
    GlobalSelection &s = State();
    if (s.Has(kSmartTracking))
        return Handled(answer, 0);
    if (s.movingAllowed || !s.ToolReady())
        return kPassOn;
    if (s.penDrawing) {
        // Cleared before the tracking end, so that a move arriving from then on no longer stamps.
        s.penDrawing = false;
        // Outside mode 1, the next click combines with the shape just drawn.
        if (HoldsSelection(site, s.window, s) && s.mode != 1)
            s.Set(kModifyState, true);
        ShowEdges(site);
        PenTrackingEnd(site, s.window);
        return Handled(answer, 0);
    }
    // Only the pen's own drag ends here; the host's handler ends the shapes it draws.
    if (s.Has(kModifyState) && s.penTracking) {
        PenTrackingEnd(site, s.window);
        return Handled(answer, 0);
    }
    return kPassOn;
}

int ImageWindowEvent(KV_SITE *site, const KV_MSG &event, uint32_t *answer) {
    GlobalSelection &s = State();
    switch (event.message) {
    case WM_DESTROY:
        // Other windows may be destroyed without touching the state. For the bound one, smart
        // select is abandoned while window is still set, and then Bind drops the pointer before it
        // can dangle.
        if (event.window == s.window) {
            SmartSelectAbandon(site);
            Bind(site, nullptr);
        }
        return kPassOn;
    case WM_PAINT:
        return VXDefVXHookProc(site, &event, answer);
    case WM_SETCURSOR:
        // The low word of lParam is the hit-test code, so borders and scroll bars keep their usual
        // cursors. The answer 1 tells Windows that the cursor has been set.
        if ((event.lParam & 0xFFFF) == HTCLIENT && OfferCursor(site, event))
            return Handled(answer, 1);
        return kPassOn;
    case WM_MOUSEMOVE:
        return MouseMove(site, event, answer);
    case WM_LBUTTONDOWN:
        return ButtonDown(site, event, answer);
    case WM_LBUTTONUP:
        return ButtonUp(site, answer);
    case WM_LBUTTONDBLCLK:
        // Only a running smart selection ends on a double click.
        if (!s.Has(kSmartTracking))
            return kPassOn;
        SmartSelectFinish(site);
        if (HoldsSelection(site, s.window, s))
            s.Set(kModifyState, true);
        return Handled(answer, 0);
    case kWindowActivated:
        // A nonzero wParam binds the window named by the event. With wParam 0 the binding is
        // dropped only if lParam is 0 too; otherwise the present window stays bound.
        if (event.wParam)
            Bind(site, event.window);
        else if (event.lParam == 0)
            Bind(site, nullptr);
        return kPassOn;
    default:
        return kPassOn;
    }
}

int StyleNotice(KV_SITE *site, const KV_MSG &event) {
    GlobalSelection &s = State();
    const int kind = static_cast<int>(event.wParam);
    QWidget *main = VXGetMainWnd(site);
    // Notices count only for style kinds whose master window is the host's main window; wParam
    // carries the kind.
    if (!IsStyleKind(kind) || VXGetStyleMasterWnd(site, kind) != main)
        return kPassOn;
    switch (event.message) {
    case kStyleRecordChanged:
        if (const auto *record = reinterpret_cast<const uint8_t *>(event.lParam)) {
            // Copies exactly StyleSize(kind) bytes into the state's record, so lParam must point
            // to at least that many. The copy precedes the save and the line defaults, which both
            // work from the state's records.
            std::copy(record, record + StyleSize(kind), s.styles.Record(kind));
            s.styles.Save(site, kind);
            ApplyLineDefaults(site, s.mainHandler, s.styles);
        }
        return 1;
    case kStyleOwnerReleased:
        VXSetStyleOwnerTool(site, 0, 0);
        return 1;
    case kStyleOwnerTaken:
        VXSetStyleOwnerTool(site, 0, 1);
        // Kinds above 3 change owner but have no dialog bound. The dialog receives a pointer into
        // the state's own record, not to a copy.
        if (kind <= kLastBoundStyleKind)
            VXBindStyleDlg(site, kind, reinterpret_cast<intptr_t>(main),
                           reinterpret_cast<intptr_t>(s.styles.Record(kind)), 0);
        return 1;
    default:
        return kPassOn;
    }
}

} // namespace

// Sorts events by the class the host supplies. Install and removal notices are answered first,
// before that class is looked at.
int SelectionHookProc(KV_SITE *site, const KV_MSG *event, intptr_t, uint32_t *answer) {
    if (!event)
        return 0;
    switch (event->message) {
    case kKvHookInstalled:
        Bind(site, VXGetActiveImageWnd(site));
        return 1;
    case kKvHookRemoved:
        return 1;
    default:
        break;
    }
    // On entry answer carries the class in its low word, so 0x00020004 gives 4, an image-window
    // event. It has to be read before Handled overwrites it; a null answer gives class 0.
    const uint32_t hookClass = answer ? (*answer & 0xFFFF) : 0;
    if (hookClass == kImageWindowClass)
        return ImageWindowEvent(site, *event, answer);
    if (hookClass == kStyleNoticeClass)
        return StyleNotice(site, *event);
    // Keys matter only while smart select is tracking, and those it does not use are passed on.
    if (event->message == WM_KEYDOWN && State().Has(kSmartTracking))
        return SmartSelectKey(site, *event) ? Handled(answer, 0) : kPassOn;
    return kPassOn;
}

} // namespace kvapi::selection
