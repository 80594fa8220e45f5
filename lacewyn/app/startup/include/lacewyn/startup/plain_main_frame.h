#pragma once
// A bare main window around the document: its title and status line.
#include <lacewyn/startup/shell_frame.h>

#include <QMainWindow>

namespace lacewyn {

class CLacewyn40App;
class CLacewyn40Doc;

class PlainMainFrame : public QMainWindow, public ShellFrame {
public:
    PlainMainFrame(CLacewyn40App &app, CLacewyn40Doc &doc);

    QWidget &Window() override { return *this; }
    void UpdateInterface() override;
    void InitTaskBar() override {}
    void SetStatusText(const QString &text) override;
    void AutoSaveWithNotice() override;
    void UpdateRulers() override {}
    bool SaveModified() override { return true; }
    void SendCommand(int id) override;

private:
    CLacewyn40App &app_;
    CLacewyn40Doc &doc_;
};

} // namespace lacewyn
