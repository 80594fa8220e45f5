#pragma once
// The two rulers and their corner square round the pattern view, as widgets laid out with it:
// the view sits T pixels in from the corner while the rulers are shown. Both strips are
// rendered into cached pixmaps whenever the metrics, the size or the scroll position change;
// painting only copies them. The mouse marks are 1-pixel inversions repainted alone.
#include <lacewyn/rulers/ruler_model.h>

#include <QList>
#include <QWidget>

class QAction;
class QGridLayout;

namespace lacewyn {

class RulerCorner;
class RulerStrip;

class FrameRulers : public QWidget {
    Q_OBJECT
public:
    // view (may be null) is placed beside the rulers and becomes a child of this widget.
    explicit FrameRulers(QWidget *view, QWidget *parent = nullptr);
    ~FrameRulers() override;

    bool Shown() const { return shown_; }
    void Show(bool show);
    // Refused (false, nothing changed) for a zero size, a resolution word with a zero half, or
    // a scale that is not a positive finite number.
    bool SetMetrics(int width, int height, uint32_t resolution, int units, double scale, int originX,
                    int originY);
    void SetScale(double scale);
    void SetOrigin(int x, int y);
    void SetUnitsOnly(int units);
    // Stitches (chart display) or picture pixels for unit code 2, and the chart's cell size.
    void SetChartMode(bool chart, QSize cell);
    // Renders both strips again and repaints them; nothing while hidden.
    void Redraw();
    // Moves the marks to a point of the view's client area.
    void TrackMarks(int x, int y);
    // The corner's menu of units: these actions (kMeasureInCentimetres to kMeasureInStitches).
    void SetUnitActions(QList<QAction *> actions);

    const RulerMetrics &Metrics() const { return metrics_; }
    RulerStrip &Horizontal() const { return *horizontal_; }
    RulerStrip &Vertical() const { return *vertical_; }
    RulerCorner &Corner() const { return *corner_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    RulerAxis Axis(Qt::Orientation orientation) const;

    QWidget *view_;
    RulerCorner *corner_;
    RulerStrip *horizontal_;
    RulerStrip *vertical_;
    RulerMetrics metrics_;
    bool chart_ = false;
    QSize cell_{1, 1};
    bool shown_ = false;
};

} // namespace lacewyn
