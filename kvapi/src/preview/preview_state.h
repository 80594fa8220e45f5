#pragma once
// The process's one tool preview: a copy of the active tool runs on a worker over the selected
// part of the active layer; its result is written back on the main thread, for the newest run
// only, and the pixels it covered are saved so the preview can be taken back or applied.
#include <kvapi.h>
#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace kvapi::preview {

// Runs the results and notices of a worker on the main thread.
class PreviewRelay : public QObject {
public:
    using QObject::QObject;
};

class Preview {
public:
    Preview();
    ~Preview();

    int Init(KV_SITE *site);
    void Destroy();
    void SetActiveTool(QWidget *window, KV_TOOL *tool, bool show);
    int Show(bool on);
    void Enable(bool enable, bool notify);
    int Refresh(KV_TOOL *tool);
    int Apply();
    void InvalidateImageData();
    bool Initialised() const { return initialised_; }
    int Hook(const KV_MSG *event, uint32_t hookClass, uint32_t *answer);
    void ResumeAfterDrag();

private:
    // The tool's own animation entry points, looked up in its module; null when it has none.
    struct AnimationEntries {
        int (*start)(KV_SITE *site, KV_TOOL *tool, QWidget *window, FRAGMENT smoothMask) = nullptr;
        int (*end)(KV_SITE *site, KV_TOOL *tool, int flag) = nullptr;
    };
    AnimationEntries AnimationOf(KV_TOOL *tool) const;
    // The tool animates the image itself in this window: it can, and the window shows a
    // single-layer document the host lets it animate.
    bool AnimatesIn(KV_TOOL *tool, QWidget *window) const;
    void EndAnimation(int flag);
    bool ShowsSingleLayer(QWidget *window) const;
    // The tool set again, so the window's document decides the mode anew. After the image
    // changed, the pixels saved before it are stale and are dropped, never put back.
    void ResetTool(bool imageChanged);
    bool Running() const;
    void StopWorker(bool abort);
    bool Prepare(int layer);
    void Start();
    void RunWorker(uint64_t run, QPointer<QWidget> notify);
    void Finished(uint64_t run, bool aborted);
    // The saved area (restore) or the working copy's area (write back) into the layer.
    void PutBack(bool fromWorking, bool abort);
    void ReleaseStored();
    void DropMask();
    void NotifyPaneDialogs(int disabled);
    void PostToNotify(uint32_t message, uintptr_t wParam, intptr_t lParam);
    int ActiveLayer() const;
    KvWA2000::WA *LayerTarget(void *object, int layer) const;

    KV_SITE *site_ = nullptr;
    KV_HOOKNODE *hook_ = nullptr;
    bool initialised_ = false;
    QPointer<QWidget> window_;
    KV_TOOL *instance_ = nullptr;
    KV_TOOL *active_ = nullptr;
    FRAGMENT smoothMask_ = nullptr;
    bool selectionChanged_ = true;
    bool inverted_ = false;
    VXRect maskRect_{};
    KvWA2000::WA *maskWA_ = nullptr;
    bool shown_ = false;
    bool mayRun_ = false;
    bool sourceInvalid_ = true;
    RECT area_{};
    bool editsMask_ = false;
    KvWA2000::WA *saved_ = nullptr;
    KvWA2000::WA *working_ = nullptr;
    std::thread worker_;
    std::mutex lock_;
    bool done_ = true; // under lock_
    std::atomic<int32_t> abort_{0};
    bool refreshPending_ = false;
    std::atomic<bool> paramsBusy_{false};
    std::atomic<bool> lastSucceeded_{false}; // the last run answered 0 and was not aborted
    bool applying_ = false;
    QPointer<QWidget> notify_;
    uint64_t run_ = 0; // the newest run; results of others are dropped
    PreviewRelay *relay_ = nullptr;
    bool animation_ = false;
    bool animationAllowed_ = true;
};

Preview &ThePreview();

} // namespace kvapi::preview
