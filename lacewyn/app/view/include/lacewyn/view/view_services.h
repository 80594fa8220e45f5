#pragma once
// What the pattern view asks of the pieces around it: the document's editing tools, the
// selection tool and the main frame's rulers and bars. The program implements them; tests fake
// them. Mouse flags keep the program's values.
#include <lacewyn/render/tools/mouse_flags.h>

#include <QPoint>

class QCursor;

namespace lacewyn {

class CLacewyn40View;

// The current editing tool; each handler answers whether it took the message.
class ViewTools {
public:
    virtual ~ViewTools() = default;
    virtual bool OnToolButtonDown(unsigned flags, QPoint point, CLacewyn40View &view) = 0;
    virtual bool OnToolButtonUp(unsigned flags, QPoint point, CLacewyn40View &view) = 0;
    virtual bool OnToolDoubleClick(unsigned flags, QPoint point, CLacewyn40View &view) = 0;
    virtual bool OnToolMouseMove(unsigned flags, QPoint point, CLacewyn40View &view) = 0;
    virtual bool OnToolRightButtonDown(unsigned flags, QPoint point, CLacewyn40View &view) = 0;
    virtual bool OnToolRightButtonUp(unsigned flags, QPoint point, CLacewyn40View &view) = 0;
    virtual bool OnToolSetCursor(CLacewyn40View &view) = 0;
};

// The selection tool: on while a selection shape is chosen (-1 none, 0 rectangle, 1 ellipse,
// 2 polygon, 3 lasso, 4 similar colours, 5 move).
class ViewSelection {
public:
    virtual ~ViewSelection() = default;
    virtual bool IsOn() const = 0;
    virtual int Shape() const = 0;
    virtual void OnMouseDown(unsigned flags, QPoint point, CLacewyn40View &view) = 0;
    virtual void OnMouseUp(unsigned flags, QPoint point, CLacewyn40View &view) = 0;
    virtual void OnMouseMove(unsigned flags, QPoint point, CLacewyn40View &view) = 0;
    virtual void OnDoubleClick(unsigned flags, QPoint point, CLacewyn40View &view) = 0;
    virtual void SetView(CLacewyn40View *view) = 0;
};

// The main frame's rulers and bars.
class ViewFrame {
public:
    virtual ~ViewFrame() = default;
    virtual void ShowRulers(bool show) = 0;
    virtual void SetRulerMetrics(int width, int height, unsigned resolution, int units, double scale,
                                 int originX, int originY) = 0;
    virtual void SetRulerFactor(double scale) = 0;
    virtual void SetRulerOrigin(int x, int y) = 0;
    virtual void RedrawRulers() = 0;
    virtual void TrackRulerMarks(int x, int y) = 0;
    virtual void EnableBars(bool enable) = 0;
};

} // namespace lacewyn
