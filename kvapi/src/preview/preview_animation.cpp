// Tools that export StartTunemAnimation animate single-layer documents themselves: the preview
// starts and ends their animation instead of running a copy on the worker.
#include "preview_state.h"

#include <platform/module/module.h>

namespace kvapi::preview {

// Looks the symbols up afresh on each call. Both entries are null without a tool or module, and
// either may be null when the module lacks that export.
Preview::AnimationEntries Preview::AnimationOf(KV_TOOL *tool) const {
    AnimationEntries entries;
    if (!tool)
        return entries;
    void *module = VXGetRegToolModule(site_, KvToolKey(VXGetToolID(site_, tool)), kKvKeyNumber);
    if (!module)
        return entries;
    entries.start =
        reinterpret_cast<decltype(entries.start)>(platform::ModuleSymbol(module, "StartTunemAnimation"));
    entries.end =
        reinterpret_cast<decltype(entries.end)>(platform::ModuleSymbol(module, "EndTunemAnimation"));
    return entries;
}

bool Preview::ShowsSingleLayer(QWidget *window) const {
    if (!window || !VXIsImageWnd(site_, window))
        return false;
    void *object = VXGetImageObj(site_, window);
    if (!object)
        return false;
    const bool single = VXIsFlattenedImage(site_, object) != 0;
    // Gives back the object from VXGetImageObj, which is needed only for the test.
    VXReleaseObj(site_, object);
    return single;
}

bool Preview::AnimatesIn(KV_TOOL *tool, QWidget *window) const {
    return animationAllowed_ && AnimationOf(tool).start && ShowsSingleLayer(window);
}

// Takes the entry from active_, so it must run while the animated tool is still the active one. It
// leaves animation_ as it is.
void Preview::EndAnimation(int flag) {
    if (!animation_)
        return;
    if (auto end = AnimationOf(active_).end)
        end(site_, active_, flag);
}

void Preview::ResetTool(bool imageChanged) {
    if (!active_)
        return;
    if (imageChanged) {
        StopWorker(true);
        ReleaseStored();
    }
    // Switching to no tool and back restarts the preview for the same tool. The extra reference
    // keeps the tool alive in between, and the window, show state and notify window are saved
    // because the switch may change them.
    KV_TOOL *tool = VXAddToolRef(site_, active_);
    const QPointer<QWidget> notify = notify_;
    QWidget *window = window_;
    const bool show = shown_;
    SetActiveTool(window, nullptr, show);
    SetActiveTool(window, tool, show);
    notify_ = notify;
    VXDeleteTool(site_, tool);
}

} // namespace kvapi::preview
