#pragma once
// Shows the wait cursor while it lives, only when a GUI application exists; Pause/Resume give
// the caller's cursor back around progress callbacks.
namespace imgxio {

class WaitCursor {
public:
    WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
    ~WaitCursor();
    void Pause();
    void Resume();

private:
    bool shown_ = false;
};

} // namespace imgxio
