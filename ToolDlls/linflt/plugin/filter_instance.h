#pragma once
// A linflt tool instance's private data, shared by the entry points and the panes.
#include <kvapi.h>
#include <linflt/filter_run.h>

#include <cstddef>
#include <cstdint>

namespace KvWA2000 {
class WA;
}
struct KV_PANE;
struct KV_WAROWREADER;

namespace linflt {

// The parameters sit first, in their documented order; the input pointer is 8 bytes here, so the
// 32-bit fields after it lie 4 bytes further on than in the 32-bit record.
struct FilterInstanceData {
    KvWA2000::WA *input;      // parameter -4
    int32_t kernelWidth;      // 0
    int32_t kernelHeight;     // 1
    int32_t channelMode;      // 2
    int32_t angle;            // 3
    uint32_t backgroundParam; // 4: its own place, so setting it leaves the requested width alone
    int32_t reserved;
    KV_TOOL *settingsTarget; // 55, never stored: GetParameter copies into the instance given
    int32_t requestedWidth, requestedHeight;
    int32_t maxWidth, maxHeight;
    int32_t imageWidth, imageHeight;
    int32_t code;
    int32_t terminated;
    int32_t embossCos, embossSin;
    uint8_t updating;
    uint8_t embossUpdating;
    KvWA2000::WA *source; // parameter -5, held during a run
    KV_WAROWREADER *reader;
    FilterRun *run;
    KV_PANE *pane;
    QWidget *paneWindow;
};

static_assert(offsetof(FilterInstanceData, kernelWidth) == 8);
static_assert(offsetof(FilterInstanceData, settingsTarget) == 32);

inline FilterInstanceData *InstanceData(KV_SITE *site, KV_TOOL *tool) {
    return static_cast<FilterInstanceData *>(VXGetDataAddress(site, tool));
}

// The module this plug-in was loaded as: the module argument of its string loads and help calls.
void *LinfltModule();

// Pane messages of this plug-in, sent with VXSendMessageToPane.
enum : uint32_t {
    kSetWidthMessage = 1037,
    kSetHeightMessage = 1038,
    kSetChannelMessage = 1042,
    kGreyInputMessage = 1043,
    kSetAngleMessage = 1044,
};

// Pane refresh: the limits under the size fields, their ranges and the channel list's state.
void RefreshPane(KV_SITE *site, FilterInstanceData *data);

} // namespace linflt
