#pragma once
// The scrolling grid of floss colour cells, 24 by 24 pixels, with single selection, arrow-key
// moves and a status-bar description of the cell under the mouse.
#include <lacewyn/colourui/colour_rules.h>

#include <QAbstractScrollArea>

namespace lacewyn {

class __attribute__((visibility("default"))) CSelColor : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kPageRows = 10;

    explicit CSelColor(QWidget *parent = nullptr);

    // Shows the first count colours of flosses (not owned) and lays the grid out.
    void SetColors(int count, const FlossArray *flosses);
    // Selects index silently; with auto-scroll its row comes to the top.
    void SetCurSel(int index);
    int GetCurSel() const { return selected_; }
    void SetAutoScroll(bool on) { autoScroll_ = on; }

    int Count() const { return count_; }
    int FirstVisible() const { return firstVisible_; }
    int ExtraRows() const;
    GridGeometry Geometry() const;
    // The colour index under a viewport point, or -1.
    int HitTest(QPoint point) const;

signals:
    // The user picked a colour by mouse or key.
    void colorClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void Layout();
    void ScrollToRow(int row);
    void ShowDescription(int index);

    int count_ = 0;
    const FlossArray *flosses_ = nullptr;
    int firstVisible_ = 0;
    int selected_ = -1;
    bool autoScroll_ = true;
    int hovered_ = -2; // the cell last described; -2 before any
};

} // namespace lacewyn
