#pragma once
// The dialog-control library's own control classes, made by the dialog layer's class registry
// once InitCustomClasses has run: an integer field with up-down arrows, a channel list and an
// angle selector.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace platform {

inline constexpr char kIntUpDownClass[] = "KV_EDTINTUPDN32";
inline constexpr char kChannelListClass[] = "KV_CTLS32";
inline constexpr char kAngleSelectorClass[] = "KV_SELECTANGLE";

// Integer field: the lowest and highest value (wParam, lParam); the arrows keep inside them.
inline constexpr uint32_t KVM_SETRANGE = 1135;
// Integer field: shows the value in lParam unless the field already holds that number.
inline constexpr uint32_t KVM_SETPOS = 1127;
// Angle selector: the angle in lParam, 0 to 360.
inline constexpr uint32_t KVM_SETANGLE = 1538;
// Angle selector notices to the parent, the angle in wParam and the selector in lParam: a
// drag began, the drag moved, the angle was chosen.
inline constexpr uint32_t KVN_ANGLETRACKSTART = 1534;
inline constexpr uint32_t KVN_ANGLETRACK = 1535;
inline constexpr uint32_t KVN_ANGLEFINAL = 1537;

void RegisterKvctlControls();

// Any text may stand in the field while it is edited: the dialog reads and corrects it. Text
// changes notify EN_CHANGE, programmatic ones included, and losing the focus EN_KILLFOCUS.
class IntUpDownField : public QAbstractSpinBox {
public:
    IntUpDownField(const QString &text, QWidget *parent);

    // None when the text is no number.
    std::optional<int> Number() const;
    int Lowest() const { return lowest_; }
    int Highest() const { return highest_; }

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    StepEnabled stepEnabled() const override;

private:
    int lowest_ = 0;
    int highest_ = 100;
};

// A drop-down list that takes the combo-box messages; only the user's choices notify
// CBN_SELCHANGE, as CB_SETCURSEL does not.
class ChannelList : public QComboBox {
public:
    explicit ChannelList(QWidget *parent);

protected:
    bool event(QEvent *event) override;

private:
    bool answering_ = false;
};

// A dial of whole degrees, 0 to the east and counter-clockwise; dragging reports the angle.
class AngleSelector : public QWidget {
public:
    explicit AngleSelector(QWidget *parent);
    int Angle() const { return angle_; }
    QSize sizeHint() const override { return {48, 48}; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int AngleAt(QPointF point) const;
    void Report(uint32_t notice);

    int angle_ = 0;
    bool tracking_ = false;
};

} // namespace platform
