/*
 * Keeps one tool's preview in step with the image. Prepare joins the worker, works out area_ and
 * copies the pixels into working_ and saved_; Start copies the tool's parameters and launches
 * RunWorker; the worker queues Finished through relay_, and PutBack writes the result into the
 * layer. An animating tool skips the copies and the thread, and Start calls its own entry point
 * instead. The main thread joins the worker through StopWorker before it changes the buffers, the
 * mask or the tool instance, so the worker reads them without a lock. Init must succeed before a
 * preview can run.
 */
#include "preview_state.h"

#include "error_handler.h"
#include "suspend.h"

#include <kvapi_exec.h>
#include <kvapi_panes.h>
#include <kvapi_run_notice.h>
#include <kvapi_selection.h>
#include <platform/waitcursor/wait_cursor.h>
#include <platform/win32/dialogs/messages.h>

#include <QApplication>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

namespace kvapi::preview {
namespace state_internal {

enum : uint32_t { kCapsNoPreview = 0x10000, kCapsSourceBits = 0x38 };
enum : int { kFragmentNone = 7 };

// Takes the pointer by reference and nulls it, so releasing the same member twice does no harm.
void ReleaseWA(KvWA2000::WA *&wa) {
    if (wa)
        wa->Release();
    wa = nullptr;
}

// Rectangles that do not meet give an inverted result, so callers test it with IsEmpty: 0 to 10
// and 20 to 30 give left 20 and right 10.
RECT Intersect(const RECT &a, const RECT &b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// A reference taken over from the host, dropped at the end of the scope.
struct WaHold {
    explicit WaHold(KvWA2000::WA *held) : wa(held) {}
    ~WaHold() {
        if (wa)
            wa->Release();
    }
    WaHold(const WaHold &) = delete;
    WaHold &operator=(const WaHold &) = delete;
    explicit operator bool() const { return wa != nullptr; }
    bool operator==(const WaHold &other) const { return wa == other.wa; }
    KvWA2000::WA *wa;
};

bool IsEmpty(const RECT &r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The progress of the running worker, read by the row callback on the worker thread.
struct ProgressState {
    PreviewRelay *relay = nullptr;
    QPointer<QWidget> notify;
    int total = 0;
    int count = 0;
};
// The row callback gets no user data, so RunWorker leaves its data here on its own thread before
// the tool executes. Outside a run relay is null and RowDone posts nothing.
thread_local ProgressState tProgress;

// Both halves scaled alike when the height does not fit 16 bits.
intptr_t ProgressParam(int total, int count) {
    int64_t t = total, c = count;
    // The total goes into the high 16 bits and the count into the low ones. A total of 100000 with
    // count 50000 is halved once, to 50000 and 25000, which keeps the ratio.
    while (t > 0xffff) {
        t >>= 1;
        c >>= 1;
    }
    return intptr_t((t & 0xffff) << 16 | (c & 0xffff));
}

void RowDone(KV_SITE *, KV_TOOL *) {
    ProgressState &p = tProgress;
    ++p.count;
    // Posts about five notices a run instead of one a row: 1000 rows give a step of 200. Below
    // five rows the division gives 0, and the minimum of 1 also keeps the modulo from dividing by
    // zero.
    const int step = std::max(p.total / 5, 1);
    if (p.count % step || !p.relay)
        return;
    const intptr_t param = ProgressParam(p.total, p.count);
    QPointer<QWidget> notify = p.notify;
    QMetaObject::invokeMethod(
        p.relay, [notify, param] { platform::win32::PostMessage(notify, kKvPreviewProgress, 0, param); },
        Qt::QueuedConnection);
}

bool ToolCanBePreviewed(KV_SITE *site, KV_TOOL *tool) {
    if (!tool)
        return false;
    for (int type = 0; type < 5; ++type)
        if (VXGetCapsFlags(site, tool, type) & kCapsNoPreview)
            return false;
    return true;
}

// Turns a single type bit into its position, so type 4 gives index 2. Zero or a mix of bits, such
// as 3, matches nothing and gives -1.
int TypeIndex(int type) {
    for (int i = 0, bit = 1; i < kKvImageTypeCount; ++i, bit <<= 1)
        if (type == bit)
            return i;
    return -1;
}

} // namespace state_internal

using namespace state_internal;

Preview::Preview() = default;

Preview::~Preview() {
    // A worker still running at exit is stopped before anything it uses goes.
    abort_ = 1;
    if (worker_.joinable())
        worker_.join();
    ReleaseWA(saved_);
    ReleaseWA(working_);
    DropMask();
}

Preview &ThePreview() {
    static Preview preview;
    return preview;
}

// answer holds the hook class on entry and takes the reply on exit, so the class is passed by
// value before Hook can overwrite it.
int PreviewHookProc(KV_SITE *, const KV_MSG *event, intptr_t userData, uint32_t *answer) {
    return reinterpret_cast<Preview *>(userData)->Hook(event, *answer, answer);
}

int Preview::Init(KV_SITE *site) {
    site_ = site;
    if (!relay_)
        relay_ = new PreviewRelay(QCoreApplication::instance());
    const KV_HOOK hook{&PreviewHookProc, reinterpret_cast<intptr_t>(this), 0x1007, nullptr};
    hook_ = VXSetVXHook(site, &hook);
    if (!hook_)
        return 0;
    initialised_ = true;
    return 1;
}

void Preview::Destroy() {
    if (!initialised_)
        return;
    // The worker uses relay_, the tool instance and the work areas, so it is joined before they
    // go. Deleting the relay also discards the calls still queued on it, so no late Finished runs
    // after this.
    StopWorker(true);
    if (hook_)
        VXRemoveVXHook(site_, hook_);
    hook_ = nullptr;
    VXDeleteTool(site_, std::exchange(instance_, nullptr));
    VXDeleteTool(site_, std::exchange(active_, nullptr));
    ReleaseStored();
    DropMask();
    delete relay_;
    relay_ = nullptr;
    // The lock and the hook are gone: the preview must be initialised again to run.
    initialised_ = false;
}

bool Preview::Running() const {
    return initialised_ && shown_ && DisableCount() == 0 && !Suspended() && active_;
}

// With abort false this waits for the run to end by itself, which Apply needs to get a whole
// result. The join blocks the caller, and the worker must not join itself; PutBack checks for
// that.
void Preview::StopWorker(bool abort) {
    if (abort)
        abort_ = 1;
    if (worker_.joinable())
        worker_.join();
    // Notices of runs stopped here are dropped.
    ++run_;
}

void Preview::ReleaseStored() {
    ReleaseWA(saved_);
    ReleaseWA(working_);
}

void Preview::DropMask() {
    if (smoothMask_)
        DeleteFragment(smoothMask_);
    smoothMask_ = nullptr;
    maskWA_ = nullptr; // the mask fragment's own
}

void Preview::PostToNotify(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    platform::win32::PostMessage(notify_, message, wParam, lParam);
}

// Answers -1 when the window has no image object; Prepare takes a negative layer as a failure.
int Preview::ActiveLayer() const {
    void *object = VXGetImageObj(site_, window_);
    if (!object)
        return -1;
    const int layer = VXGetActiveLayer(site_, object);
    VXReleaseObj(site_, object);
    return layer;
}

// Chooses by editsMask_, which Prepare sets, so a result goes back to the same kind of target it
// was read from. The caller has to release the work area.
KvWA2000::WA *Preview::LayerTarget(void *object, int layer) const {
    return static_cast<KvWA2000::WA *>(editsMask_ ? VXGetLayerMaskWA(site_, object, layer)
                                                  : VXGetLayerImageWA(site_, object, layer));
}

// Setting the tool that is already active does nothing, while a null tool clears the preview. The
// old tool's traces are removed while window_ still names the old window, and only then are the
// members replaced.
void Preview::SetActiveTool(QWidget *window, KV_TOOL *tool, bool show) {
    if (!initialised_ || (tool && tool == active_))
        return;
    StopWorker(true);
    const bool animates = AnimatesIn(tool, window);
    // An animation handed on to a tool that goes on animating here is not undone.
    EndAnimation(animates && show ? 0 : 1);
    if (instance_) {
        PutBack(false, false);
        VXDeleteTool(site_, std::exchange(instance_, nullptr));
    }
    VXDeleteTool(site_, std::exchange(active_, nullptr));
    sourceInvalid_ = true;
    mayRun_ = false;
    window_ = window;
    notify_ = window;
    shown_ = show;
    if (ToolCanBePreviewed(site_, tool) && !animates) {
        // active_ is a reference to the user's tool, and instance_ is the separate copy the worker
        // runs. A tool that can neither be previewed nor animate leaves active_ null, which makes
        // Running false.
        active_ = VXAddToolRef(site_, tool);
        instance_ = VXCreateToolIndirect(site_, tool);
    } else {
        ReleaseStored();
    }
    animation_ = animates;
    if (animation_)
        active_ = VXAddToolRef(site_, tool);
    if (Running() && (animation_ || instance_) && Prepare(ActiveLayer()))
        Start();
}

// Answers true when Start has what it needs. The worker is joined first because ReleaseStored
// frees the work areas it may still be using. sourceInvalid_ stays true until Finished sees a run
// that was not aborted.
bool Preview::Prepare(int layer) {
    StopWorker(false);
    sourceInvalid_ = true;
    ReleaseStored();
    if (layer < 0 || !Running())
        return false;
    // The smooth mask is kept between calls and rebuilt only after a selection change. Without a
    // selection it stays null, and the whole layer is previewed.
    if (selectionChanged_) {
        DropMask();
        // A host without image-window callbacks has no selections.
        auto fragment =
            site_->imageWnd ? static_cast<FRAGMENT>(VXGetImageFrg(site_, window_, 0, 0)) : nullptr;
        if (fragment && GetFragmentType(fragment) != kFragmentNone) {
            smoothMask_ = GetSmoothMask(fragment);
            inverted_ = IsFrgInverted(fragment) != 0;
            if (smoothMask_)
                SetFrgInversion(smoothMask_, inverted_);
        }
        selectionChanged_ = false;
    }
    if (animation_) {
        refreshPending_ = false;
        return true;
    }
    void *object = VXGetImageObj(site_, window_);
    if (!object)
        return false;
    // Work areas the host hands out come with a reference of their own.
    const WaHold document(static_cast<KvWA2000::WA *>(VXGetObjWA(site_, object, 0)));
    RECT layerRect{};
    const bool hasLayer = VXGetLayerRect(site_, object, layer, &layerRect) != 0;
    const WaHold layerMask(hasLayer ? static_cast<KvWA2000::WA *>(VXGetLayerMaskWA(site_, object, layer))
                                    : nullptr);
    // When the layer's mask is the very work area the host gives for the object, the mask is being
    // edited, and PutBack must write there. The test of document keeps two null pointers from
    // counting as a match.
    editsMask_ = document && layerMask == document;
    VXReleaseObj(site_, object);
    if (!document || !hasLayer)
        return false;
    RECT area = layerRect;
    maskWA_ = nullptr;
    // An inverted selection covers what lies outside the mask, so the area is cut to the mask's
    // rectangle only when it is not inverted.
    if (smoothMask_) {
        GetMaskRect(smoothMask_, &maskRect_);
        maskWA_ = GetMaskWA(smoothMask_);
        if (!inverted_)
            area = Intersect(area, {maskRect_.x, maskRect_.y, maskRect_.x + maskRect_.width,
                                    maskRect_.y + maskRect_.height});
    }
    if (IsEmpty(area))
        return false;
    // From here on area_ is relative to the layer. With a layer from 100 to 300 and a mask from
    // 150 to 250, area_ runs from 50 to 150.
    area_ = {area.left - layerRect.left, area.top - layerRect.top, area.right - layerRect.left,
             area.bottom - layerRect.top};
    // The mask moves to layer coordinates too. GetMaskRect refills the rectangle on each Prepare
    // with a mask, so the offset does not add up; without a mask maskWA_ is null and the rectangle
    // is not used.
    maskRect_.x -= layerRect.left;
    maskRect_.y -= layerRect.top;
    try {
        PALETTEENTRY palette[256]{};
        document.wa->GetPaletteEntries(0, 256, palette);
        // saved_ is only as large as area_, while working_ has the layout of the whole work area.
        // That is why copies use origin 0,0 in saved_ but the corner of area_ in working_.
        saved_ = new KvWA2000::WA(document.wa->GetType(), area_.right - area_.left, area_.bottom - area_.top,
                                  palette);
        working_ = new KvWA2000::WA(*document.wa, true);
    } catch (...) {
        // If the second allocation throws, the first is released as well, so a failed Prepare
        // leaves neither buffer behind.
        ReleaseStored();
        return false;
    }
    POINT to{0, 0}, from{area_.left, area_.top};
    KvWA2000::ReadWriteWA::Copy(saved_, to, working_, from, area_.right - area_.left,
                                area_.bottom - area_.top, kBitOpCopy);
    refreshPending_ = false;
    return true;
}

void Preview::Start() {
    // The result is kept in mayRun_ because Apply tests it later. An animating tool needs no
    // instance or buffers, a worker run needs all three.
    mayRun_ = window_ && (animation_ ? active_ != nullptr : instance_ && saved_ && working_) && Running();
    if (!mayRun_)
        return;
    StopWorker(true);
    if (animation_) {
        if (auto start = AnimationOf(active_).start)
            start(site_, active_, window_, smoothMask_);
        return;
    }
    const int type = working_->GetType();
    const int index = TypeIndex(type);
    const uint32_t caps = index < 0 ? 0 : VXGetCapsFlags(site_, instance_, index);
    const uint32_t fragmentType = smoothMask_ ? GetFragmentType(smoothMask_) : kFragmentNone;
    // The tool must take this image type, this kind of selection and this way of running. The
    // selection type is used as a bit number, so no selection, type 7, tests bit 128.
    const bool accepts = index >= 0 && !(caps & kCapsSourceBits) && (VXGetWAFlags(site_, instance_) & type) &&
                         (VXGetFragmentFlags(site_, instance_, index) & (1u << fragmentType)) &&
                         !(caps & 7) && (VXGetMethodFlags(site_, instance_, index) & 2);
    // The parameters are copied afresh for each start, so the run uses the settings the user's
    // tool has now. instance_ may be written because StopWorker has joined the old worker.
    if (!accepts || !VXCopyToolParams(site_, instance_, active_))
        return;
    VXFreezeError(site_);
    if (VXGetParamDimension(site_, instance_, -16)) {
        const int32_t none = 0;
        VXSetParameter(site_, instance_, -16, 0, &none);
    }
    int width = 0, word = 0;
    VXGetGSSmoothEdge(site_, &width, &word);
    const int32_t noWidth = 0, noProgress = 1, flags = word;
    VXSetParameter(site_, instance_, kKvRunFlagsParam, 0, &flags);
    VXSetParameter(site_, instance_, kKvSmoothingParam, 0, &noWidth);
    VXSetParameter(site_, instance_, kKvNoProgressParam, 0, &noProgress);
    VXUnfreezeError(site_);
    {
        const std::lock_guard guard(lock_);
        // Must be cleared before the thread starts, or it could overwrite the done mark of a very
        // quick run.
        done_ = false;
    }
    // The old worker has ended by now, so clearing the flag cannot set an aborted run going again.
    abort_ = 0;
    lastSucceeded_ = false;
    const uint64_t run = ++run_;
    try {
        // The notify window is handed over by value, because the main thread may replace notify_
        // while the worker runs.
        worker_ = std::thread([this, run, notify = notify_] { RunWorker(run, notify); });
    } catch (...) {
        // No thread was created, so the done mark is set back here; no worker will do it.
        const std::lock_guard guard(lock_);
        done_ = true;
    }
}

void Preview::RunWorker(uint64_t run, QPointer<QWidget> notify) {
    // Below the main thread, as a background task should be.
    setpriority(PRIO_PROCESS, gettid(), 5);
    // What the run records, an abort's 1 among it, stays off the state the main thread shows.
    const ThreadErrorScope errors(site_);
    auto post = [this, notify](uint32_t message, uintptr_t wParam, intptr_t lParam) {
        QMetaObject::invokeMethod(
            relay_,
            [notify, message, wParam, lParam] {
                platform::win32::PostMessage(notify, message, wParam, lParam);
            },
            Qt::QueuedConnection);
    };
    post(kKvPreviewBusy, 1, 100 << 16);
    // Puts the saved pixels back into working_ first. Refresh can start again without Prepare, and
    // the tool would otherwise run on top of its own last result.
    POINT to{area_.left, area_.top}, from{0, 0};
    KvWA2000::ReadWriteWA::Copy(working_, to, saved_, from, area_.right - area_.left,
                                area_.bottom - area_.top, kBitOpCopy);
    FRAGMENT mask = maskWA_ ? CreateMaskUsingWA(maskWA_, maskRect_.x, maskRect_.y) : CreateEmptyFrg(1);
    if (mask && maskWA_)
        SetFrgInversion(mask, inverted_);
    const int caps = VXGetCapsFlags(site_, instance_, TypeIndex(working_->GetType()));
    const int32_t method = caps & kCapsSourceBits ? 2 : 1;
    KvWA2000::WA *working = working_;
    // While this is true, Refresh answers 1 without stopping the worker, so a refresh that arrives
    // while the parameters are being set does not restart the run.
    paramsBusy_ = true;
    // VXSetParameter answers 0 on success, and the chain stops at the first failure. The tool is
    // then not executed, and answer stays -1.
    bool set = mask && !VXSetParameter(site_, instance_, kKvRunModeParam, 0, &method) &&
               !VXSetParameter(site_, instance_, kKvInputParam, 0, &working) &&
               !VXSetParameter(site_, instance_, kKvSelectionParam, 0, &mask);
    paramsBusy_ = false;
    int answer = -1;
    if (set) {
        tProgress = {relay_, notify, working_->GetH(), 0};
        answer = VXToolExecute(site_, instance_, 1, 2, reinterpret_cast<int *>(&abort_), &RowDone);
        tProgress = {};
        // Takes working_ out of the instance again, since ReleaseStored may free it before the
        // next run. If that fails, the run does not count as a success.
        KvWA2000::WA *none = nullptr;
        paramsBusy_ = true;
        set = !VXSetParameter(site_, instance_, kKvInputParam, 0, &none);
        paramsBusy_ = false;
    }
    if (mask)
        DeleteFragment(mask);
    // The flag is read once, so lastSucceeded_ and the value passed to Finished agree even if an
    // abort comes in just now.
    const bool aborted = abort_ != 0;
    lastSucceeded_ = set && answer == 0 && !aborted;
    post(kKvPreviewBusy, 0, 0);
    {
        const std::lock_guard guard(lock_);
        done_ = true;
    }
    // Only after the done mark: the main thread may take the result up at once.
    QMetaObject::invokeMethod(
        relay_, [this, run, aborted] { Finished(run, aborted); }, Qt::QueuedConnection);
}

void Preview::Finished(uint64_t run, bool aborted) {
    // StopWorker and Start both raise run_, so a call queued by an earlier run no longer matches.
    // If run 4 is stopped, run_ becomes 5 and its Finished returns here.
    if (run != run_)
        return;
    {
        const std::lock_guard guard(lock_);
        if (!done_)
            return;
    }
    if (worker_.joinable())
        worker_.join();
    if (lastSucceeded_)
        PutBack(true, false);
    // A run that failed without an abort clears the mark too, so a later Show neither repeats it
    // nor writes a result.
    if (!aborted)
        sourceInvalid_ = false;
}

void Preview::PutBack(bool fromWorking, bool abort) {
    // A thread that joins itself would never finish, so the worker's own thread skips the stop.
    if (std::this_thread::get_id() != worker_.get_id())
        StopWorker(abort);
    if (animation_)
        return;
    KvWA2000::WA *source = fromWorking ? working_ : saved_;
    if (!source || !window_)
        return;
    const int layer = ActiveLayer();
    void *object = VXGetImageObj(site_, window_);
    if (!object)
        return;
    const WaHold target(LayerTarget(object, layer));
    RECT layerRect{};
    // If the layer's type has changed since Prepare, the stored pixels no longer fit and nothing
    // is written.
    if (target && target.wa->GetType() == source->GetType() &&
        VXGetLayerRect(site_, object, layer, &layerRect)) {
        POINT to{area_.left, area_.top};
        POINT from = fromWorking ? POINT{area_.left, area_.top} : POINT{0, 0};
        KvWA2000::ReadWriteWA::Copy(target.wa, to, source, from, area_.right - area_.left,
                                    area_.bottom - area_.top, kBitOpCopy);
        // Back to image coordinates for the redraw: area_ from 50 to 150 in a layer at 100 gives
        // 150 to 250.
        const RECT dirty{area_.left + layerRect.left, area_.top + layerRect.top, area_.right + layerRect.left,
                         area_.bottom + layerRect.top};
        VXInvalidateObjRect(site_, object, &dirty, 1, 0);
    }
    VXReleaseObj(site_, object);
}

int Preview::Show(bool on) {
    const int previous = shown_;
    if (shown_ == on)
        return previous;
    // Set before Running is asked, because Running reads it.
    shown_ = on;
    StopWorker(true);
    if (on) {
        if (!Running())
            return previous;
        if (animation_ || sourceInvalid_) {
            if (Prepare(ActiveLayer()))
                Start();
        } else if (lastSucceeded_) {
            // The finished result still fits the image, so it is written back without another run.
            PutBack(true, false);
        }
    } else if (animation_) {
        EndAnimation(1);
    } else if (DisableCount() == 0) {
        PutBack(false, false);
    }
    return previous;
}

void Preview::NotifyPaneDialogs(int disabled) {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (VXIsPaneDlgWindow(site_, window))
            platform::win32::SendMessage(window, kKvPreviewEnableState, disabled, 0);
}

// Disabling nests, and only the first disable and the last enable act. After two disables the
// first enable lowers the count to 1 and does nothing more; the second reaches 0 and restarts the
// preview. A surplus enable is ignored, so the count does not fall below 0 here.
void Preview::Enable(bool enable, bool notify) {
    if (!enable) {
        if (DisableCount() == 0) {
            if (shown_ && animation_)
                EndAnimation(1);
            else if (shown_ && !applying_)
                PutBack(false, true);
            if (notify && initialised_)
                NotifyPaneDialogs(1);
        }
        SetDisableCount(DisableCount() + 1);
        return;
    }
    if (DisableCount() == 0)
        return;
    SetDisableCount(DisableCount() - 1);
    if (DisableCount() == 0) {
        if (shown_ && !Suspended() && active_ && !(animation_ && applying_) && Prepare(ActiveLayer()))
            Start();
        if (notify && initialised_)
            NotifyPaneDialogs(0);
    }
}

void Preview::InvalidateImageData() {
    if (!initialised_)
        return;
    // Only marks the copies as stale; refreshPending_ makes the next Refresh go through Prepare
    // instead of reusing saved_.
    sourceInvalid_ = true;
    refreshPending_ = true;
}

// Answers 0 when the tool is not the one previewed or the preview is not running, and otherwise 1,
// even if no run could be started.
int Preview::Refresh(KV_TOOL *tool) {
    if (!initialised_ || !tool || tool != active_)
        return 0;
    sourceInvalid_ = true;
    if (!Running())
        return 0;
    if (animation_) {
        Prepare(ActiveLayer());
        Start();
        return 1;
    }
    if (paramsBusy_)
        return 1;
    StopWorker(true);
    // After a mere parameter change the saved pixels still hold, so the costly copying in Prepare
    // is skipped.
    if ((refreshPending_ || !saved_) && !Prepare(ActiveLayer()))
        return 1;
    Start();
    return 1;
}

// Answers 1 when there was nothing to apply and 0 otherwise, even when the run had failed.
int Preview::Apply() {
    // An animating tool shows its own result: nothing is written.
    if (!Running() || animation_ || !mayRun_)
        return 1;
    StopWorker(false);
    QWidget *main = VXGetMainWnd(site_);
    auto sendNotice = [&] {
        // The notice names instance_, while Hook drops the preview only for a notice that names
        // active_.
        KvRunNoticeEvent notice({instance_, 1, 2});
        if (main)
            QCoreApplication::sendEvent(main, &notice);
    };
    if (VXIsBackupCreatingAllowed(site_)) {
        const platform::WaitCursor wait;
        // The original pixels return to the layer before VXUpdateBackup, so the backup is made
        // from the image without the preview. The result is written after it.
        PutBack(false, false);
        sendNotice();
        char name[260] = {};
        VXGetRegToolMenuName(site_, KvToolKey(VXGetToolID(site_, instance_)), kKvKeyNumber, name,
                             sizeof name);
        applying_ = true;
        VXUpdateBackup(site_, window_, name);
        applying_ = false;
        // Only a run that finished sound is made permanent; otherwise the layer keeps its pixels.
        if (lastSucceeded_)
            PutBack(true, false);
    } else {
        sendNotice();
    }
    // Once applied, the result must not be undone by a later PutBack, so the old pixels are
    // dropped and Prepare saves the new ones.
    ReleaseStored();
    VXSetImageDirtyFlag(site_, window_, 1);
    if (Prepare(ActiveLayer()))
        sourceInvalid_ = true;
    if (notify_)
        platform::win32::SendMessage(notify_, kKvPreviewApplied, 0, 0);
    return 0;
}

void Preview::ResumeAfterDrag() {
    // The suspension has to be cleared before this call, because Running is false while it lasts.
    if (!Running())
        return;
    if (!applying_)
        PutBack(false, true);
    if (Prepare(ActiveLayer()))
        Start();
}

} // namespace kvapi::preview
