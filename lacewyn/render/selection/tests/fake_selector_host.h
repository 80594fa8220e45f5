/*
 * Keeps its state in public fields, which tests set before the dialog or bar acts and read
 * afterwards; the counters show how often a request came.
 */
#pragma once
// A SelectorHost that records what the dialog and the bar asked for.
#include <lacewyn/render/selection/selector_host.h>

namespace lacewyn::testing_support {

class FakeSelectorHost : public SelectorHost {
public:
    CSelectParams &Params() override { return params; }
    void SetToolOn(bool on) override { toolOn = on; }
    bool ToolOn() const override { return toolOn; }
    void ResetActiveTool() override { ++toolResets; }
    void ApplyCommand() override {
        // Recorded before the command is cleared, or tests would find only kCommandNone.
        appliedCommand = params.command;
        params.command = kCommandNone;
    }
    void ClearDialogTool() override { ++dialogClears; }

    CSelectParams params;
    bool toolOn = false;
    int toolResets = 0;
    int appliedCommand = kCommandNone;
    int dialogClears = 0;
};

} // namespace lacewyn::testing_support
