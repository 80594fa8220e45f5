#pragma once
// What smart select keeps while it tracks: the settings of its style record, the window of
// grey values around the cursor, the bound layer, the anchors' segments and the current path.
#include "smart_edges.h"
#include "wa_holders.h"

#include <platform/win32/records.h>

#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class QWidget;

namespace kvapi::selection {

class SmartFeedback;

// Holds the window's mouse grab while tracking and gives it back however tracking ends.
class MouseGrab {
public:
    explicit MouseGrab(QWidget *window);
    ~MouseGrab();
    MouseGrab(const MouseGrab &) = delete;
    MouseGrab &operator=(const MouseGrab &) = delete;

private:
    QPointer<QWidget> window_;
};

struct SmartSelectState {
    SmartSelectState();
    // Qt objects end when tracking ends; at unload only memory is freed.
    ~SmartSelectState();

    int radius = -1;
    POINT current{};
    EdgeWindow window;
    double smoothing = 2.0;
    double low = 800.0;
    double high = 1000.0;
    int paletteSize = 0;
    std::array<PALETTEENTRY, 256> palette{};
    POINT layerOffset{};
    int layerWidth = 0;
    int layerHeight = 0;
    int layerType = 0;
    PixHeld picture;
    PixHeld mask;
    std::vector<std::vector<POINT>> segments;
    std::vector<POINT> path;
    int64_t squaredDistance = 400;

    QPointer<QWidget> tracked;
    QPointer<SmartFeedback> feedback;
    std::unique_ptr<MouseGrab> grab;
};

} // namespace kvapi::selection
