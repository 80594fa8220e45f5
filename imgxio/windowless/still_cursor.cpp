// A program without windows has no cursor to change.
#include "wait_cursor.h"

namespace imgxio {

WaitCursor::WaitCursor() = default;
WaitCursor::~WaitCursor() = default;
void WaitCursor::Pause() {}
void WaitCursor::Resume() {}

} // namespace imgxio
