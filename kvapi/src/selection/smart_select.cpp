/*
 * Tracks an outline whose points snap to image edges and turns it into a polygon fragment.
 * SmartSelectStart binds the active layer and allocates the grey window; from then on anchors and
 * moves go through SnapAt, which fills the window around the cursor, runs the edge detector and
 * returns the snapped point. Moves collect in the path, which becomes a segment at the next anchor
 * or once it spans the set distance. SmartSelectFinish joins the segments into the polygon, and
 * Esc takes the same way out with no segments left.
 */
#include "smart_select.h"

#include "global_selection.h"
#include "smart_feedback.h"
#include "smart_select_state.h"

#include "../preview/suspend.h"

#include <platform/win32/events.h>
#include <wahelpers/wa_helpers.h>

#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <new>

namespace kvapi::selection {
namespace {

using KvWA2000::WA;

constexpr int kRoundingForSnap = 16;
// Caps the window at 1025 x 1025 values, all of which are refilled, smoothed and searched for
// edges at each mouse move.
constexpr int kLargestRadius = 512;
// A bit in the layer's flags. When it is set no pixels are bound, the grey window stays 0 and
// points are used unsnapped.
constexpr int32_t kLayerWithoutAccess = 2;

SmartSelectState &Smart() {
    return *State().smart;
}

int GreyOfPalette(const PALETTEENTRY &entry) {
    return (entry.peRed * 30 + entry.peGreen * 59 + entry.peBlue * 11) / 100;
}

// Reduces a pixel of the layer's format to grey 0..255; x counts pixels, not bytes. One-bit rows
// start at the top bit, so x = 10 is byte 1 shifted right by 5, and four-bit rows keep even pixels
// in the high half. Colour samples lie in the order blue, green, red. The divisor 25600 is 100 for
// the weights times 256 to bring 16 bits down to 8.
int GreyAt(const SmartSelectState &smart, const uint8_t *row, int x) {
    switch (smart.layerType) {
    case WA_1BIT:
        return GreyOfPalette(smart.palette[size_t((row[x >> 3] >> (7 - (x & 7))) & 1)]);
    case WA_4BIT:
        return GreyOfPalette(smart.palette[size_t(x & 1 ? row[x >> 1] & 0x0F : row[x >> 1] >> 4)]);
    case WA_8BIT:
        return GreyOfPalette(smart.palette[row[x]]);
    case WA_GRAY:
        return row[x];
    case WA_RGB: {
        const uint8_t *p = row + 3 * x;
        return (p[2] * 30 + p[1] * 59 + p[0] * 11) / 100;
    }
    case WA_16GRAY:
        return (row[2 * x] | row[2 * x + 1] << 8) / 256;
    case WA_48RGB: {
        const uint8_t *p = row + 6 * x;
        const int blue = p[0] | p[1] << 8, green = p[2] | p[3] << 8, red = p[4] | p[5] << 8;
        return (red * 30 + green * 59 + blue * 11) / 25600;
    }
    default:
        return 0;
    }
}

// Cell (radius, radius) of the window is the current point. With radius 20, current x 100 and a
// layer starting at 30, column 0 reads layer x 50 and column 20 reads x 70. Cells outside the
// layer stay 0, so the border of a light layer counts as an edge too.
void FillGreyWindow(SmartSelectState &smart) {
    std::fill(smart.window.values.begin(), smart.window.values.end(), 0);
    if (!smart.picture)
        return;
    const int r = smart.radius;
    for (int i = 0; i < smart.window.side; ++i) {
        const int y = i + smart.current.y - smart.layerOffset.y - r;
        if (y < 0 || y >= smart.layerHeight)
            continue;
        const uint8_t *row = WAPixRowAddress(y, smart.picture.get());
        const uint8_t *cover = smart.mask ? WAPixRowAddress(y, smart.mask.get()) : nullptr;
        if (!row)
            continue;
        for (int j = 0; j < smart.window.side; ++j) {
            const int x = j + smart.current.x - smart.layerOffset.x - r;
            if (x < 0 || x >= smart.layerWidth)
                continue;
            int grey = GreyAt(smart, row, x);
            if (cover)
                grey = grey * cover[x] / 255;
            smart.window.At(i, j) = grey;
        }
    }
}

// The edge point nearest the current point, or the current point itself.
POINT Snapped(SmartSelectState &smart) {
    // The window is refilled for each point because the steps below overwrite its contents.
    FillGreyWindow(smart);
    SmoothWindow(smart.window, smart.smoothing);
    DetectEdges(smart.window, smart.low, smart.high);
    const auto hit = NearestEdge(smart.window, smart.radius);
    if (!hit)
        return smart.current;
    // Turns window indices back into image coordinates: with radius 20 and current x 100, a hit in
    // column 25 gives x 105.
    return POINT{smart.current.x + hit->column - smart.radius, smart.current.y + hit->row - smart.radius};
}

POINT ClampedClientPoint(const KV_MSG &event, const QWidget *window) {
    POINT p = platform::win32::PointFromParam(event.lParam);
    // The cursor stays clipped to the window while tracking.
    p.x = std::clamp<LONG>(p.x, 0, std::max(0, window->width() - 1));
    p.y = std::clamp<LONG>(p.y, 0, std::max(0, window->height() - 1));
    return p;
}

// The snapped point of a client point, or none when the state has no window to work with.
POINT SnapAt(KV_SITE *site, const KV_MSG &event) {
    SmartSelectState &smart = Smart();
    POINT point = ClampedClientPoint(event, smart.tracked);
    VXClientToWA(site, smart.tracked, &point, kRoundingForSnap);
    // Must be set before Snapped, which centres the grey window on it.
    smart.current = point;
    return Snapped(smart);
}

QPoint ClientOf(KV_SITE *site, QWidget *window, POINT p) {
    VXWAToClient(site, window, &p, kRoundingForSnap);
    return QPoint(p.x, p.y);
}

void DrawFeedback(KV_SITE *site) {
    SmartSelectState &smart = Smart();
    if (!smart.feedback || !smart.tracked)
        return;
    QPolygon outline;
    std::vector<QPoint> anchors;
    const POINT *first = nullptr;
    for (const auto &segment : smart.segments) {
        for (const POINT &p : segment) {
            outline << ClientOf(site, smart.tracked, p);
            if (!first) {
                first = &p;
                anchors.push_back(outline.back());
            }
        }
        // An anchor circle goes to the end of each segment, except where that is the starting
        // point, which already has one. The opening segment holds just that point.
        if (!segment.empty() && (segment.back().x != first->x || segment.back().y != first->y))
            anchors.push_back(ClientOf(site, smart.tracked, segment.back()));
    }
    for (const POINT &p : smart.path)
        outline << ClientOf(site, smart.tracked, p);
    smart.feedback->Show(outline, anchors);
}

// Extends the path, or cuts it into a segment once its first and last points are far enough apart.
// With a limit of 400, a path from (0, 0) to (12, 16) measures 144 + 256 = 400 and is cut. Its
// last point then opens the new path instead of closing the segment.
void AddPathPoint(SmartSelectState &smart, POINT p) {
    if (smart.path.empty() && smart.segments.empty()) {
        smart.path.push_back(p);
        return;
    }
    // An empty path keeps distance 0, and ReadStyle makes the limit at least 1, so the code after
    // the check can rely on a path of two points or more.
    int64_t distance = 0;
    if (!smart.path.empty()) {
        const int64_t dx = smart.path.back().x - smart.path.front().x;
        const int64_t dy = smart.path.back().y - smart.path.front().y;
        distance = dx * dx + dy * dy;
    }
    if (distance < smart.squaredDistance) {
        if (smart.path.empty() || (p.x != smart.path.back().x && p.y != smart.path.back().y))
            smart.path.push_back(p);
        return;
    }
    const POINT last = smart.path.back();
    smart.path.pop_back();
    smart.segments.push_back(smart.path);
    smart.path.assign(1, last);
}

// The anchor both closes the current segment and opens the next path. Clicking A, moving over B
// and C and clicking D gives the segments {A} and {A, B, C, D} and the path {D}.
void AddAnchor(KV_SITE *site, const KV_MSG &event) {
    SmartSelectState &smart = Smart();
    const POINT p = SnapAt(site, event);
    if (!smart.path.empty()) {
        smart.segments.push_back(smart.path);
        smart.segments.back().push_back(p);
    } else {
        smart.segments.push_back({p});
    }
    smart.path.assign(1, p);
    DrawFeedback(site);
}

// Frees what tracking holds; the Qt objects go with it.
void ReleaseTracking() {
    SmartSelectState &smart = Smart();
    smart.picture.reset();
    smart.mask.reset();
    // The side keeps its value while the cells go, so no point may be snapped until
    // SmartSelectStart has allocated them again.
    smart.window.values.clear();
    smart.window.values.shrink_to_fit();
    smart.segments.clear();
    smart.path.clear();
    delete smart.feedback.data();
    smart.grab.reset();
}

void ReadStyle(SmartSelectState &smart) {
    const StyleRecords &styles = State().styles;
    smart.radius = std::clamp(styles.Field(kStyleSmartSelect, 0), 1, kLargestRadius);
    const int64_t distance = std::max(styles.Field(kStyleSmartSelect, 8), 1);
    // Squared in 64 bits and then capped; the cap takes effect from a distance of 46341.
    smart.squaredDistance = std::min<int64_t>(distance * distance, INT_MAX);
    const int smoothness = std::clamp(styles.Field(kStyleSmartSelect, 4), 1, 100);
    // Runs against the setting: smoothness 100 gives 0.06, 50 gives 3.06 and 1 gives 6.
    smart.smoothing = (101 - smoothness) * 6 / 100.0;
}

void BindLayer(SmartSelectState &smart, WA *picture, WA *mask, const RECT &rect, int32_t flags) {
    smart.layerOffset = POINT{rect.left, rect.top};
    WAINFO info{};
    WAGetInfo(picture, &info);
    smart.layerType = info.type;
    smart.layerWidth = info.width;
    smart.layerHeight = info.height;
    smart.picture.reset();
    smart.mask.reset();
    if (!(flags & kLayerWithoutAccess)) {
        smart.picture.reset(WAPixCreate(picture, 0));
        if (mask)
            smart.mask.reset(WAPixCreate(mask, 0));
    }
    // At most 8 bits per pixel means at most 256 entries, which is what the palette array holds.
    smart.paletteSize = info.bitsPerPixel <= 8 ? 1 << info.bitsPerPixel : 0;
    if (smart.paletteSize)
        picture->GetPaletteEntries(0, static_cast<unsigned short>(smart.paletteSize), smart.palette.data());
    smart.segments.clear();
    smart.path.clear();
}

// Ends tracking: no outline, no grab, no mark.
void StopTracking() {
    // Resets flags and the suspension only; the callers pair it with ReleaseTracking, which frees
    // the memory, the outline and the grab.
    GlobalSelection &s = State();
    s.newSelection = false;
    s.Set(kSmartTracking, false);
    preview::ClearSuspension();
}

} // namespace

// The window is held by a QPointer, so if it is destroyed during tracking the destructor finds
// null and releases nothing.
MouseGrab::MouseGrab(QWidget *window) : window_(window) {
    if (window_)
        window_->grabMouse();
}

MouseGrab::~MouseGrab() {
    if (window_)
        window_->releaseMouse();
}

SmartSelectState::SmartSelectState() = default;

SmartSelectState::~SmartSelectState() {
    // At unload the windows may be gone with their application: leave the Qt objects alone.
    (void)grab.release();
    feedback.clear();
}

void SmartSelectStart(KV_SITE *site, const KV_MSG &event) {
    GlobalSelection &s = State();
    SmartSelectState &smart = Smart();
    if (!event.window || !s.window)
        return;
    const DocumentRef document(VXGetImageObj(site, s.window), DocumentReleaser{site});
    if (!document)
        return;
    const int layer = VXGetActiveLayer(site, document.get());
    if (layer == -1)
        return;
    int32_t flags = 0;
    VXGetLayerPSDFlags(site, document.get(), layer, &flags);
    RECT rect{};
    VXGetLayerRect(site, document.get(), layer, &rect);
    const WaHeld picture(static_cast<WA *>(VXGetLayerImageWA(site, document.get(), layer)));
    const WaHeld mask(static_cast<WA *>(VXGetLayerMaskWA(site, document.get(), layer)));
    if (!picture)
        return;
    // The state changes only from here on, so the early returns above have nothing to undo.
    s.Set(kSmartTracking, true);
    smart.tracked = s.window;
    smart.grab = std::make_unique<MouseGrab>(s.window);
    ReadStyle(smart);
    try {
        // An odd side gives the window a true centre at index radius: 20 makes 41 x 41 cells.
        smart.window.side = 2 * smart.radius + 1;
        smart.window.values.assign(size_t(smart.window.side) * size_t(smart.window.side), 0);
    } catch (const std::bad_alloc &) {
        ReleaseTracking();
        StopTracking();
        return;
    }
    // Has to come before AddAnchor, which reads the bound pixels and whose first segment would
    // otherwise be cleared again.
    BindLayer(smart, picture.get(), mask.get(), rect, flags);
    smart.feedback = new SmartFeedback(s.window);
    AddAnchor(site, event);
}

void SmartSelectAnchor(KV_SITE *site, const KV_MSG &event) {
    if (Smart().tracked)
        AddAnchor(site, event);
}

void SmartSelectMove(KV_SITE *site, const KV_MSG &event) {
    SmartSelectState &smart = Smart();
    if (!smart.tracked)
        return;
    AddPathPoint(smart, SnapAt(site, event));
    DrawFeedback(site);
}

void SmartSelectFinish(KV_SITE *site) {
    GlobalSelection &s = State();
    SmartSelectState &smart = Smart();
    QWidget *window = smart.tracked;
    // Moves after the last anchor or cut do not become part of the polygon.
    smart.path.clear();
    StopTracking();
    std::vector<POINT> points;
    // Copied out before ReleaseTracking clears the segments.
    for (const auto &segment : smart.segments)
        points.insert(points.end(), segment.begin(), segment.end());
    ReleaseTracking();
    if (window)
        window->update();
    FragmentRef polygon(
        points.empty() ? nullptr : CreatePolygonFrg(points.data(), static_cast<int>(points.size()), 1, 0));
    ApplyEdgeAntialiasing(polygon.get());
    if (s.Has(kModifyState))
        VXTerminateAutoScroll(site);
    if (polygon && window) {
        if (s.Has(kModifyState)) {
            // Flags set earlier win; otherwise they follow from the mode, the held keys and the
            // existing selection, with 1 as the fallback.
            if (!s.dragFlags)
                s.dragFlags = ClickFlags(s.mode, HeldKeyFlags(), HoldsSelection(site, window, s));
            if (!s.dragFlags)
                s.dragFlags = 1;
            ShowEdges(site);
            Commit(site, window, polygon.get(), true);
        } else {
            StoreProcessed(site, window, polygon.get(), s.droppedByNewClick ? 2 : 0);
        }
    }
    s.dragFlags = 0;
}

bool SmartSelectKey(KV_SITE *site, const KV_MSG &event) {
    SmartSelectState &smart = Smart();
    if (event.wParam == static_cast<uintptr_t>(VK_ESCAPE)) {
        // Comes before SmartSelectFinish, whose StopTracking clears the suspension.
        preview::ResumeSuspended(site);
        QWidget *window = smart.tracked;
        // Without segments SmartSelectFinish builds no polygon, so the existing selection is left
        // as it was.
        smart.segments.clear();
        smart.path.clear();
        SmartSelectFinish(site);
        if (window)
            window->update();
        return true;
    }
    if (event.wParam != static_cast<uintptr_t>(VK_DELETE))
        return false;
    bool moved = false;
    // Delete steps back in two stages: first the moves since the last anchor, then the last
    // segment. A path of one point is just that anchor and does not count as moves. The first
    // segment stays, so the outline keeps its start.
    if (smart.path.size() > 1) {
        smart.path.clear();
        moved = true;
    } else if (smart.segments.size() > 1) {
        smart.segments.pop_back();
        smart.path.clear();
        moved = true;
    }
    if (moved && smart.tracked && !smart.segments.empty() && !smart.segments.back().empty()) {
        // Puts the cursor where the shortened outline ends, so the next move carries on from
        // there.
        const QPoint client = ClientOf(site, smart.tracked, smart.segments.back().back());
        QCursor::setPos(smart.tracked->mapToGlobal(client));
    }
    DrawFeedback(site);
    return true;
}

void SmartSelectAbandon(KV_SITE *) {
    if (!State().Has(kSmartTracking))
        return;
    ReleaseTracking();
    StopTracking();
}

} // namespace kvapi::selection
