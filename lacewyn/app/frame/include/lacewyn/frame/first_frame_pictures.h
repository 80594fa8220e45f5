#pragma once
// The skin pictures the main frame asks for up to its first paint, in that order, in either look:
// the task bar's background and its command buttons' pictures, the step bar's background and the
// tool-bar strips. The start decodes them on a second thread while it reads the fonts and builds
// the frame.
#include <lacewyn/dialogkit/task_bar.h>
#include <lacewyn/dialogkit/tool_bar.h>

#include <array>

namespace lacewyn {

// clang-format off
inline constexpr std::array kFirstFramePictures{
    kTaskBarBackground, 286, kToolBarBackground, 123, 128, 150, 320, 336, 331, 332, 333, 216, 225, 219};
// clang-format on

} // namespace lacewyn
