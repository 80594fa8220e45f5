#pragma once
// The dialog-frame library: the frame window class "KV_CNCDLGCLASS32" that tool pane dialogs
// derive from, and its CNC_* calls. A frame is a natively decorated tool window; its window
// procedure receives the window messages, activation, closing and F1 help.
#include <platform/win32/records.h>

#include <QWidget>

#include <cstdint>

namespace platform {

inline constexpr char kCncFrameClass[] = "KV_CNCDLGCLASS32";

// Registers the control classes for the loading library; 0 refuses the load.
int InitCustomClasses(void *module);
void FreeCustomClasses(void *module);

using CncWindowProc = intptr_t (*)(QWidget *window, uint32_t message, uintptr_t wParam, intptr_t lParam);

class CncFrame : public QWidget {
public:
    // className: the class the window reports (a derived class's name).
    CncFrame(const char *className, CncWindowProc proc, QWidget *owner);
    ~CncFrame() override;

    const char *ClassName() const { return className_; }
    bool Active() const { return active_; }
    void SetActive(bool active);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    intptr_t Deliver(uint32_t message, uintptr_t wParam, intptr_t lParam);

    const char *className_;
    CncWindowProc proc_;
    bool active_ = false;
};

// The class name of a window: a frame's own, a control's "ctrlClass", else the Qt class.
QByteArray WindowClassName(const QWidget *window);

} // namespace platform

extern "C" {
// Positioning flags of CNC_SetWindowPos.
inline constexpr uint32_t SWP_NOSIZE = 0x1;
inline constexpr uint32_t SWP_NOMOVE = 0x2;

intptr_t CNC_DefDlgProc(QWidget *window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void CNC_SetDlgActive(QWidget *window, int active);
int CNC_IsIconic(QWidget *window);
// The frame is drawn by the window system: the client rectangle is the window rectangle.
int CNC_AdjustWindowRect(RECT *rect, uint32_t style, int menu);
// The width the window needs to show the caption whole.
int CNC_GetWindowWidthForCaption(const char *caption, uint32_t style);
int CNC_SetWindowPos(QWidget *window, QWidget *after, int x, int y, int cx, int cy, uint32_t flags);
// 9 and 10: the cascade steps, both the title bar's height.
int CNC_GetSystemMetrics(int index);
}
