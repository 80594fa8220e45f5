#pragma once
// The workflow steps' commands in step order, and the texts of the items the frame adds by look.
#include <lacewyn/command_ids.h>

namespace lacewyn {

inline constexpr int kStepCommands[5] = {kStepStart, kStepPicture, kStepSettings, kStepStitch, kStepFinish};

// The menu items the frame adds by look, and the bars' titles.
inline constexpr int kSelectorBarText = 179;
inline constexpr int kSelectText = 180;
inline constexpr int kAutosaveNotice = 136;

} // namespace lacewyn
