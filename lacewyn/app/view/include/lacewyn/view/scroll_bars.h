#pragma once
// The scroll bars' layout as plain arithmetic: which bars a canvas needs in a client area, the
// range and the position they get. A canvas smaller than the client area is centred with a
// negative position that is exactly minus the drawing offset.
#include <QPoint>
#include <QSize>

namespace lacewyn {

struct ScrollBarsLayout {
    bool horizontal = false;
    bool vertical = false;
    QSize client; // the client area once the needed bars take their room
    QSize range;  // total - client, at least 0
    QPoint position;
};

// trueClient: the client area without bars; barSize: (width of a vertical bar, height of a
// horizontal bar); position: the bars' current positions.
ScrollBarsLayout LayOutScrollBars(QSize trueClient, QSize total, QSize barSize, QPoint position, bool centre);

// Where the canvas's top left corner is drawn in client coordinates for an own position.
inline QPoint CanvasOrigin(QPoint ownPosition) {
    return -ownPosition;
}

} // namespace lacewyn
