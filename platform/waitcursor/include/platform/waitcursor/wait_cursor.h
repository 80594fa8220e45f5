#pragma once
// Shows the wait cursor for its lifetime. Nested ones stack; each puts back exactly what it
// set. Without a GUI application, or off its thread, it does nothing.
namespace platform {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    bool IsShown() const { return shown_; }

private:
    bool shown_ = false;
};

} // namespace platform
