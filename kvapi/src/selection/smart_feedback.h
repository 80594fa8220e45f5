#pragma once
// Smart select's outline drawn over the image window: a transparent child that paints the
// polyline and its anchor circles in exclusive-or, repainting only the old and new bounds.
#include <QPolygon>
#include <QWidget>

#include <vector>

namespace kvapi::selection {

class SmartFeedback : public QWidget {
public:
    explicit SmartFeedback(QWidget *window);

    // The outline through all points in client coordinates, with circles at the anchors.
    void Show(const QPolygon &outline, const std::vector<QPoint> &anchors);
    const QPolygon &Outline() const { return outline_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect Bound() const;

    QPolygon outline_;
    std::vector<QPoint> anchors_;
};

} // namespace kvapi::selection
