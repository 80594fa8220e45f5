#pragma once
// What a run of a tool works on: its method, output, second output, fragment and rectangle.
#include "tool_params_access.h"

#include <kvapi_exec.h>

#include <string>

namespace kvapi::exec {

// Records a run error with the run's source name; answers the code.
int RunError(KV_SITE *site, int code, int line, bool keep = false);

// Index 0 to 6 of a work-area type in the registration tables; other types count as 24-bit RGB.
int TypeIndex(int type);

struct MethodChoice {
    int error = 0;
    uint32_t method = 0;
};
// The method for the tool's input (-4); errors are recorded.
MethodChoice ChooseMethod(KV_SITE *site, KV_TOOL *tool, const KV_REGTOOLINFO &info);

// The tool's menu name, at most 50 characters.
std::string ToolDisplayName(KV_SITE *site, KV_TOOL *tool);

struct OutputChoice {
    int error = 0;
    WaPtr output;
};
// method 0: by run mode; method 1: -1, else a new work area stored as -1, of the size of -17, else
// of fallbackSize when given, else of the input. Errors are recorded.
OutputChoice ChooseOutput(const ToolParamsAccess &params, uint32_t method,
                          const SIZE *fallbackSize = nullptr);
// The coverage work area of a method-0 run; none (no error) when not given.
OutputChoice ChooseSecondOutput(const ToolParamsAccess &params, bool reportMissing);

struct FragmentChoice {
    int error = 0;
    FragmentPtr fragment;
};
FragmentChoice ChooseFragment(const ToolParamsAccess &params);

// The rectangle a run changes: the output's when the fragment is inverted, else the fragment's
// bound widened by margin on every side, clipped to the output when asked.
RECT RunRect(FRAGMENT fragment, const KvWA2000::WA *output, int margin, bool clip);

inline bool IsEmptyRect(const RECT &r) {
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace kvapi::exec
