#pragma once
// The main frame's status bar: one message pane in both looks. In the graphical look it paints
// itself on a skin bitmap and shows the prompt of the control under the mouse.
#include <QStatusBar>

#include <functional>
#include <optional>

class QMainWindow;

namespace lacewyn {

inline constexpr int kSkinStatusBar = 337;
inline constexpr int kIdlePromptString = 57345; // "Press F1 for help"
inline constexpr int kViewPaneId = 59648;       // the pattern view

class CTmStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // Answers the view's zoom in percent while the mouse is over its client area.
    using ZoomSource = std::function<std::optional<int>()>;

    explicit CTmStatusBar(QWidget *parent = nullptr);

    // Becomes the frame's status bar with the one-pane layout of the current look.
    bool CreateBar(QMainWindow &frame);
    void ResetIndicators();
    // The idle update: in the graphical look the prompt follows the mouse.
    void OnUpdateCmdUI();
    void UpdatePrompt();
    // The prompt for the control under a screen point.
    void UpdatePromptAt(QPoint global);
    void SetZoomSource(ZoomSource source) { zoomSource_ = std::move(source); }
    void UpdateZoomText();

    QString PaneText() const { return paneText_; }
    void SetPaneText(const QString &text);
    QString ZoomText() const { return zoomText_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString paneText_;
    QString zoomText_;
    ZoomSource zoomSource_;
};

} // namespace lacewyn
