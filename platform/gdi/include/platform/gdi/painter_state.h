#pragma once
// Saves a painter's state and restores it however the drawing ends.
#include <QPainter>

namespace platform {

class PainterState {
public:
    explicit PainterState(QPainter &painter) : painter_(painter) { painter_.save(); }
    ~PainterState() { painter_.restore(); }
    PainterState(const PainterState &) = delete;
    PainterState &operator=(const PainterState &) = delete;

private:
    QPainter &painter_;
};

} // namespace platform
