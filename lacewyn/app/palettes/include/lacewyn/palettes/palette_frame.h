#pragma once
// What the floating palettes ask of the main frame and the application: the main window that
// owns them, commands sent to it, the current-floss display, the active tool, the floating select
// dialog and the views. The main frame implements it; tests fake it.
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace lacewyn {

// The pattern view as the navigator drives it.
class NavigatorView {
public:
    virtual ~NavigatorView() = default;
    // The canvas in client coordinates, or nothing when the document has no image to show.
    virtual std::optional<QRect> CanvasClientRect() const = 0;
    virtual QRect ClientRect() const = 0;
    // The size the scroll bars cover.
    virtual QSize TotalSize() const = 0;
    virtual bool HasHorizontalScrollBar() const = 0;
    virtual bool HasVerticalScrollBar() const = 0;
    virtual void SetScrollX(int x) = 0;
    virtual void SetScrollY(int y) = 0;
};

class PaletteFrame {
public:
    virtual ~PaletteFrame() = default;

    // The main window: the palettes' parent, whose shortcuts stay live while a palette is active.
    virtual QWidget *MainWindow() = 0;
    // A command to the main window, as its menu would send it.
    virtual void SendCommand(int commandId) = 0;
    // The main frame's current-floss display (task bar, colours bar).
    virtual void UpdateCurrentColor() = 0;
    virtual void SetActiveTool(int tool) = 0;
    virtual void ResetActiveTool() = 0;
    // Clears the floating select dialog's shape choice without running its click path, when the
    // dialog exists; answers whether that asked for the active tool to be reset.
    virtual bool ClearSelectDialogTool() = 0;
    // The active view's client area in global coordinates, or nothing without an active view.
    virtual std::optional<QRect> ActiveViewClientRect() const = 0;
    // The document's first view, or null.
    virtual NavigatorView *FirstView() = 0;
    virtual void UpdateAllViews() = 0;
};

} // namespace lacewyn
