#pragma once
// What the selection dialog and bar ask of the program: the one settings record, the
// selection-tool flag, the document's current tool, the tool's pending command and the open
// dialog. The program implements it; tests fake it.
#include <lacewyn/render/selection/select_params.h>

namespace lacewyn {

class SelectorHost {
public:
    virtual ~SelectorHost() = default;
    virtual CSelectParams &Params() = 0;
    // The selection tool takes the view's mouse while on.
    virtual void SetToolOn(bool on) = 0;
    virtual bool ToolOn() const = 0;
    // The document's editing tool goes back to the neutral tool.
    virtual void ResetActiveTool() = 0;
    // Runs the pending command of the settings through the selection tool.
    virtual void ApplyCommand() = 0;
    // Clears the shape of the floating dialog, when one is open.
    virtual void ClearDialogTool() = 0;
};

} // namespace lacewyn
