/*
 * Decides which scroll bars a canvas needs, what client area they leave, and the range and
 * position along each axis, with centred canvases getting a negative position.
 */
#include <lacewyn/view/scroll_bars.h>

#include <algorithm>

namespace lacewyn {

namespace {

// Per axis: the range and position; centred canvases get minus the drawing offset.
void LayOutAxis(int client, int total, int current, bool centre, int *range, int *position) {
    const int r = total - client;
    if (r > 0) {
        *range = r;
        *position = std::clamp(current, 0, r);
        return;
    }
    *range = 0;
    *position = centre ? -((client - total + 1) / 2) : 0;
}

} // namespace

ScrollBarsLayout LayOutScrollBars(QSize trueClient, QSize total, QSize barSize, QPoint position,
                                  bool centre) {
    ScrollBarsLayout out;
    const int cw = trueClient.width(), ch = trueClient.height();
    const int tw = total.width(), th = total.height();
    // A bar is also needed when the other axis scrolls and that bar's thickness takes the room:
    // client 100 x 100, total 300 x 90 and bars of 15 give a vertical bar, since 100 < 90 + 15.
    out.horizontal = cw < tw || (cw < tw + barSize.width() && ch < th);
    out.vertical = ch < th || (ch < th + barSize.height() && cw < tw);
    out.client = {cw - (out.vertical ? barSize.width() : 0), ch - (out.horizontal ? barSize.height() : 0)};
    int rx = 0, ry = 0, px = 0, py = 0;
    LayOutAxis(out.client.width(), tw, position.x(), centre, &rx, &px);
    LayOutAxis(out.client.height(), th, position.y(), centre, &ry, &py);
    out.range = {rx, ry};
    out.position = {px, py};
    return out;
}

} // namespace lacewyn
