#pragma once
// The kit's horizontal slider: a sunken channel, tick marks and a skin thumb over the dialog's
// background. Changes are reported as scrolled(code, position).
#include <QRect>
#include <QSlider>

namespace lacewyn {

inline constexpr int kSkinSliderThumb = 339;
// Scroll codes of scrolled().
inline constexpr int TB_THUMBPOSITION = 4;
inline constexpr int TB_ENDTRACK = 8;

class CDlgSlider : public QSlider {
    Q_OBJECT
public:
    explicit CDlgSlider(QWidget *parent = nullptr);

    // Tick marks as the control reports them: none without ticks, else one per interval from
    // minimum to maximum inclusive.
    int TickCount() const;
    // x of the thumb's left edge; 0 for an empty range.
    int ThumbX() const;
    // x of tick c of n; a single tick sits under the thumb's centre at the minimum.
    int TickX(int c, int n) const;
    // The value under a client x, clamped to the range; the minimum when the control is no
    // wider than its thumb.
    int ValueAt(int x) const;
    QSize ThumbSize() const { return thumb_; }
    QRect Channel() const { return channel_; }

signals:
    void scrolled(int code, int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void TrackTo(int x);
    void RepaintChannel();

    QSize thumb_;
    QRect channel_;
    bool tracking_ = false;
};

} // namespace lacewyn
