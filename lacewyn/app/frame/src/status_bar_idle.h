#pragma once
// The status bar's share of the idle pass the framework runs between messages: once the events of
// a mouse move, a wheel turn, a key or a command are handled, the bar updates its prompt (in the
// graphical look, the prompt of the control under the mouse) and its zoom text.
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <optional>

namespace lacewyn {

class CLacewyn40View;
class CTmStatusBar;
class CommandTable;

class StatusBarIdle : public QObject {
public:
    // view may be null (a frame without a document).
    StatusBarIdle(CTmStatusBar &bar, const CLacewyn40View *view, CommandTable &commands, QObject *parent);

    // The pass itself; it runs on its own after the events above.
    void Run();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CTmStatusBar &bar_;
    QTimer pass_;
};

// The view's zoom in percent while global lies in the view's client area, else nothing.
std::optional<int> ViewZoomAt(const CLacewyn40View &view, QPoint global);

} // namespace lacewyn
