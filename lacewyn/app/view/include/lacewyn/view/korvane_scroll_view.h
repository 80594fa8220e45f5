#pragma once
// A scroll area that keeps its own 32-bit scroll position, centres a canvas smaller than its
// client area (with a negative position), does not scroll along a bar that is disabled or not
// shown, and can move its position without moving the window's contents.
#include <lacewyn/view/scroll_bars.h>

#include <QAbstractScrollArea>

namespace lacewyn {

// Scroll codes per axis: the low byte acts on x, the high byte on y.
enum ScrollCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_NONE = 0xFF,
};

class CKorvaneScrollView : public QAbstractScrollArea {
public:
    explicit CKorvaneScrollView(QWidget *parent = nullptr);

    QPoint GetScrollPosition() const { return m_scroll; }
    QSize GetTotalSize() const { return m_total; }
    // Moves to (x, y); with scrollWindow false the contents stay where they are.
    bool ScrollToPosition(int x, int y, bool scrollWindow);
    void SetScrollSizes(QSize total, bool updateBars = true);
    void UpdateBars(bool scrollWindow);
    // Whether either bar is shown and enabled.
    bool HasEnabledScrollBar() const;
    void SetCentre(bool centre) { m_bCenter = centre; }
    // The client area without any bar.
    QSize TrueClientSize() const;
    // 0 .. range of the axis.
    QPoint GetScrollLimit() const;

    virtual bool OnScrollBy(int dx, int dy, bool doScroll);
    bool OnScroll(int code, int pos, bool doScroll);
    // The framework's default steps: a page is a tenth of the total size, a line a tenth of a page.
    QSize PageSize() const { return {m_total.width() / 10, m_total.height() / 10}; }
    QSize LineSize() const { return {PageSize().width() / 10, PageSize().height() / 10}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A wheel notch scrolls the system's count of wheel lines (three by default) along the
    // vertical bar, or along the horizontal one when only that is shown.
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int, int) override {}
    // Called after a scroll bar moved the position.
    virtual void OnBarScrolled() {}
    // Sets the own position directly (the pan clamps it first).
    void SetOwnPosition(QPoint position) { m_scroll = position; }

private:
    void OnBarAction(Qt::Orientation orientation, int action);
    bool AxisUsable(Qt::Orientation orientation) const;

    bool m_bCenter = true;
    bool m_bInvalidate = true;
    bool m_bInUpdate = false;
    int m_wheelRest = 0; // wheel turn not yet scrolled, in eighths of a degree
    QPoint m_scroll{0, 0};
    QSize m_total{0, 0};
};

} // namespace lacewyn
