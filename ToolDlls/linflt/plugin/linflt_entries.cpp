// The entry points every linflt tool shares, and each tool's own Help and Init.
#include "filter_instance.h"

#include <kvapi_exec.h>
#include <kvapi_panes.h>
#include <kvwa/work_area.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

// Carries a filter tool from its defaults to its last pixel. Init fills the instance from the
// stored profile, SmoothSetParameter and SmoothGetParameter change or copy its settings, and
// SmoothTerminate writes the kernel size back to the profile. A run starts in SmoothProcessBegin,
// which must come first because it makes the reader and the FilterRun that the row calls use;
// SmoothProcessEnd gives them back. The settings live in the tool's FilterInstanceData, while a
// per-thread pointer leads SmoothSetPoint to the run. An open pane hears of changed settings
// through messages.
#define LINFLT_EXPORT extern "C" __attribute__((visibility("default")))

namespace linflt {

namespace {

enum : int { kNoSource = 114, kPaneHelpCommand = 4, kNotHandled = -1 };

// The instance whose row ran last on this thread: SetPoint gets nothing but x. A plain pointer,
// so the thread keeps no destructor of this module; in the static TLS block, so unloading the
// plug-in leaves no dynamic TLS behind for a thread (the leak checker walks it and crashed).
[[gnu::tls_model("initial-exec")]] thread_local FilterRun *tCurrentRun = nullptr;

// Holds the instance and not the reader itself, so a read uses whatever source and reader the
// instance has at that moment. Rows can be read only between VXInitGetWARow and EndRun.
class WorkAreaRows final : public RowSource {
public:
    WorkAreaRows(KV_SITE *site, FilterInstanceData *data) : site_(site), data_(data) {}
    bool ReadRow(int y, int x, int count, void *pixels) override {
        return VXGetWARow(site_, y, pixels, data_->source, x, count, data_->reader) != 0;
    }

private:
    KV_SITE *site_;
    FilterInstanceData *data_;
};

// A size asked for becomes the kernel size: 2 for 1 or less, else at most the limit.
int32_t KernelSize(int32_t requested, int32_t maximum) {
    // With a maximum of 100, a request of 0 gives 2, 5 stays 5 and 250 gives 100.
    return requested <= 1 ? 2 : std::min(requested, maximum);
}

// Without an open pane nothing is sent and the value simply stays in the instance, from which a
// pane reads its settings when it is shown.
void SendToPane(KV_SITE *site, FilterInstanceData *data, uint32_t message, uintptr_t value) {
    if (data->pane)
        VXSendMessageToPane(site, data->pane, message, value, 0);
}

int Init(KV_SITE *site, KV_TOOL *tool, int32_t code) {
    FilterInstanceData *data = InstanceData(site, tool);
    if (!data)
        return kKvErrBadArgument;
    data->terminated = 0;
    data->requestedWidth = VXGetProfileInt(site, "LINEAR", "FilterX", 3);
    data->requestedHeight = VXGetProfileInt(site, "LINEAR", "FilterY", 3);
    data->channelMode = kComposite;
    // No input is known yet, so there is no upper limit and only the lower one counts: a stored
    // FilterX of 1 gives a kernel 2 wide, and the default 3 stays 3.
    data->maxWidth = data->maxHeight = INT32_MAX;
    data->updating = 0;
    data->kernelWidth = KernelSize(data->requestedWidth, INT32_MAX);
    data->kernelHeight = KernelSize(data->requestedHeight, INT32_MAX);
    data->code = code;
    // Must come after the profile values are read, because it replaces them. SmoothTerminate
    // leaves the profile alone for the same codes, so this 3 never overwrites the user's stored
    // size.
    if (IsFixedThreeByThree(code)) {
        data->requestedWidth = data->requestedHeight = data->kernelWidth = data->kernelHeight = 3;
        data->embossUpdating = 0;
    }
    EmbossCosSin(data->angle, &data->embossCos, &data->embossSin);
    return 0;
}

// Help answers only the pane's help request; other calls of the entry (error notices) are not its.
intptr_t Help(KV_SITE *site, int command, int topic) {
    if (command != kPaneHelpCommand)
        return kNotHandled;
    return VXCallStandardHelp(site, LinfltModule(), topic);
}

// The order follows the dependencies: the run owns a row source that reads through the reader, and
// the reader was opened on the source, so they go in that order. Each field is null afterwards, so
// a second call releases nothing twice.
void EndRun(KV_SITE *site, FilterInstanceData *data) {
    if (tCurrentRun == data->run)
        tCurrentRun = nullptr;
    delete std::exchange(data->run, nullptr);
    if (data->reader)
        VXEndGetWARow(site, data->source, std::exchange(data->reader, nullptr));
    if (data->source)
        std::exchange(data->source, nullptr)->Release();
}

} // namespace

} // namespace linflt

using namespace linflt;

// Binds the shared Help and Init to one filter code and help topic. Init stores the code in the
// instance, and the shared entry points tell the tools apart by it from then on.
#define LINFLT_TOOL(Name, code, topic)                                                                       \
    LINFLT_EXPORT intptr_t Name##Help(KV_SITE *site, int command, void *) {                                  \
        return Help(site, command, topic);                                                                   \
    }                                                                                                        \
    LINFLT_EXPORT intptr_t Name##Init(KV_SITE *site, KV_TOOL *tool) {                                        \
        return Init(site, tool, code);                                                                       \
    }
LINFLT_TOOL(Smooth, kAveraging, 20001)
LINFLT_TOOL(HandDraw, kHandDrawing, 20002)
LINFLT_TOOL(Tornado, kScatter, 20003)
LINFLT_TOOL(Facetted, kFacetted, 20004)
LINFLT_TOOL(Mosaic, kMosaic, 20005)
LINFLT_TOOL(Emboss, kEmboss, 20006)
LINFLT_TOOL(Graham, kGraham, 20007)
LINFLT_TOOL(Outline, kOutlining, 20008)
LINFLT_TOOL(Minimum, kMinimum, 20009)
LINFLT_TOOL(Maximum, kMaximum, 20010)
LINFLT_TOOL(Median, kMedian, 20011)
LINFLT_TOOL(Sharp, kSharpening, 20012)
LINFLT_TOOL(HeavySharp, kHeavySharpening, 20013)
#undef LINFLT_TOOL

LINFLT_EXPORT intptr_t SmoothTerminate(KV_SITE *site, KV_TOOL *tool) {
    FilterInstanceData *data = InstanceData(site, tool);
    if (!data)
        return 0;
    // From here on parameter 4 no longer changes the host's background color.
    data->terminated = 1;
    if (!IsFixedThreeByThree(data->code)) {
        // The size in effect is stored, not the one asked for: a request of 250 that was limited
        // to 100 comes back as 100 next time.
        VXWriteProfileInt(site, "LINEAR", "FilterX", data->kernelWidth);
        VXWriteProfileInt(site, "LINEAR", "FilterY", data->kernelHeight);
    }
    return 0;
}

// Only 4 and 55 do anything here; other ids answer 0 and leave value untouched. Parameter 4 is
// read from the host's current background color, not from backgroundParam. Parameter 55 works the
// other way round: value names the instance that receives this one's settings.
LINFLT_EXPORT intptr_t SmoothGetParameter(KV_SITE *site, KV_TOOL *tool, int id, int, void *value) {
    FilterInstanceData *data = InstanceData(site, tool);
    if (!data)
        return kKvErrBadArgument;
    if (id == 4 && data->code == kEmboss && value)
        return VXGetBackgroundColor(site, static_cast<COLORREF *>(value));
    if (id == 55) {
        // Only another instance of the same tool has this layout.
        auto *target = static_cast<KV_TOOL *>(value);
        if (!target || VXGetToolID(site, target) != VXGetToolID(site, tool))
            return kKvErrBadArgument;
        FilterInstanceData *to = InstanceData(site, target);
        if (!to)
            return kKvErrBadArgument;
        // The limits are not copied, since they come from the target's own input image.
        to->kernelWidth = data->kernelWidth;
        to->kernelHeight = data->kernelHeight;
        to->requestedWidth = data->requestedWidth;
        to->requestedHeight = data->requestedHeight;
        to->channelMode = data->channelMode;
        to->angle = data->angle;
        // These two are derived from the angle and must be worked out again whenever it changes.
        EmbossCosSin(to->angle, &to->embossCos, &to->embossSin);
    }
    return 0;
}

LINFLT_EXPORT intptr_t SmoothSetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index,
                                          const void *value) {
    if (id == 55)
        return 0;
    // This call stores the value in the field that the parameter's descriptor names, so the cases
    // below work on the instance's field and not on value. Parameter 55 has returned before it, so
    // its target is not stored.
    if (const int answer = VXDefSetParameter(site, tool, id, index, value))
        return answer;
    if (!value)
        return kKvErrBadArgument;
    if (index != 0)
        return kKvErrParamIndex;
    FilterInstanceData *data = InstanceData(site, tool);
    switch (id) {
    case kKvInputParam:
        if (KvWA2000::WA *input = data->input) {
            data->imageWidth = input->GetW();
            data->imageHeight = input->GetH();
            // The limit is a quarter of the image side but at least 100: a width of 1000 gives
            // 250, a width of 300 gives 100.
            data->maxWidth = std::max(100, data->imageWidth / 4);
            data->maxHeight = std::max(100, data->imageHeight / 4);
        } else {
            data->maxWidth = data->maxHeight = INT32_MAX;
        }
        if (!IsFixedThreeByThree(data->code)) {
            // Starts from the requested size, not the current one. A request of 200 cut to 100 by
            // an image 300 wide is 200 again once an image 1000 wide is set.
            data->kernelWidth = KernelSize(data->requestedWidth, data->maxWidth);
            data->kernelHeight = KernelSize(data->requestedHeight, data->maxHeight);
        }
        RefreshPane(site, data);
        break;
    case 0:
        // Only the lower bound is applied here, and requestedWidth keeps its value, so the next
        // input sets the kernel from that again.
        data->kernelWidth = std::max(1, data->kernelWidth);
        SendToPane(site, data, kSetWidthMessage, static_cast<uintptr_t>(data->kernelWidth));
        break;
    case 1:
        data->kernelHeight = std::max(1, data->kernelHeight);
        SendToPane(site, data, kSetHeightMessage, static_cast<uintptr_t>(data->kernelHeight));
        break;
    case 2:
        SendToPane(site, data, kSetChannelMessage, static_cast<uintptr_t>(data->channelMode));
        break;
    case 3:
        // With the emboss pane open, its handler for this message works out the cosine and sine;
        // without a pane that has to happen here.
        if (data->pane)
            VXSendMessageToPane(site, data->pane, kSetAngleMessage, static_cast<uintptr_t>(data->angle), 0);
        else
            EmbossCosSin(data->angle, &data->embossCos, &data->embossSin);
        break;
    case 4:
        // The color goes to the host's own background setting, which SmoothProcessBegin reads back
        // for the run.
        if (!data->terminated && data->code == kEmboss)
            VXSetBackgroundColor(site, *static_cast<const COLORREF *>(value));
        break;
    default:
        break;
    }
    return 0;
}

LINFLT_EXPORT intptr_t SmoothProcessBegin(KV_SITE *site, KV_TOOL *tool) {
    FilterInstanceData *data = InstanceData(site, tool);
    if (!data)
        return kKvErrBadArgument;
    KvWA2000::WA *source = nullptr;
    if (const int answer = VXGetParameterByRef(site, tool, kKvSourceParam, 0, &source))
        return answer;
    if (!source)
        return kNoSource;
    data->source = source;
    RECT rect{};
    if (const int answer = VXGetOutRectE(site, tool, &rect))
        return answer;
    COLORREF background = 0;
    VXGetBackgroundColor(site, &background);
    // The reader must exist before Start, which is handed a row source that reads through it.
    if (!VXInitGetWARow(site, source, &data->reader) || !data->reader)
        return kRunOutOfMemory;
    EmbossCosSin(data->angle, &data->embossCos, &data->embossSin);
    FilterSettings settings;
    settings.code = data->code;
    settings.width = data->kernelWidth;
    settings.height = data->kernelHeight;
    settings.mode = data->channelMode;
    settings.angle = data->angle;
    settings.background = background;
    // Right and bottom lie just outside the rectangle, so left 10 and right 110 give a width of
    // 100.
    const OutputRect out{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    // The row source reads through the instance's reader, which lives as long as the run.
    auto rows = std::make_unique<WorkAreaRows>(site, data);
    std::unique_ptr<FilterRun> run;
    const int answer =
        FilterRun::Start(settings, source->GetType(), source->GetW(), source->GetH(), out, *rows, &run);
    // The new run is not in the instance yet, so this call is there for the reader and the source.
    if (answer) {
        EndRun(site, data);
        return answer;
    }
    data->run = run.release();
    // Start was given a reference to this row source. Moving the pointer hands over ownership
    // without moving the object, so that reference still holds.
    data->run->AdoptSource(std::move(rows));
    return 0;
}

LINFLT_EXPORT intptr_t SmoothPreprocessRow(KV_SITE *site, KV_TOOL *tool, int y) {
    FilterInstanceData *data = InstanceData(site, tool);
    if (!data || !data->run)
        return 0;
    data->run->PreprocessRow(y);
    // Set again for each row, because another instance may have run a row on this thread in
    // between.
    tCurrentRun = data->run;
    return 0;
}

LINFLT_EXPORT uint64_t SmoothSetPoint(int x) {
    // A thread on which no row has been prepared gets 0.
    return tCurrentRun ? tCurrentRun->Point(x) : 0;
}

LINFLT_EXPORT intptr_t SmoothProcessEnd(KV_SITE *site, KV_TOOL *tool) {
    if (FilterInstanceData *data = InstanceData(site, tool))
        EndRun(site, data);
    return 0;
}
