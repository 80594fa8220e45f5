#pragma once
// The tool bar: the commands of the current step on its left, and eight small fixed buttons in
// two rows on a picture of their own at its right end.
#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/dialog_bar.h>

#include <array>

namespace lacewyn {

class CMyButton;

inline constexpr int kToolBarBackground = 334;
inline constexpr int kToolBarRightPart = 335;
inline constexpr int kMissingButtonBitmap = 319;

// The fixed buttons, in member order: Undo, Redo, Help, Options, Actual, Info, Zoom In, Zoom Out.
inline constexpr std::array<int, 8> kToolBarFixedCommands = {
    kUndo, kRedo, kContextHelpButton, kOptions, kActualSize, kProperties, kZoomIn, kZoomOut};

class CMyToolBar : public CMyDialogBar {
    Q_OBJECT
public:
    explicit CMyToolBar(QWidget *parent = nullptr);
    ~CMyToolBar() override;

    void Animate(int direction) override;
    void DrawBackground(QPainter &painter, const QWidget &child) const override;

    CMyButton &FixedButton(int command) const;
    // Where the right-end picture sits; empty until it is loaded.
    QRect RightPartRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Layout();

    std::array<CMyButton *, 8> fixed_{};
    QPixmap rightPart_;
};

} // namespace lacewyn
