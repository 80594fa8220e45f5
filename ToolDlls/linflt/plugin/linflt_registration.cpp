// linflt's twelve tool descriptors and ToolEntryPoint. The averaging filter has strings and entry
// points but no descriptor: it is never registered.
#include "filter_instance.h"

#include <platform/module/module.h>

#include <cstddef>

// Describes the tools to the host in constant tables and registers them one by one. The tools
// share one parameter list, which ties parameter numbers to offsets in FilterInstanceData, and
// each takes one of three dialog lists. Descriptor joins these with the tool's own resource
// numbers. The tables have static storage, so the pointers passed to the host do not end with
// ToolEntryPoint.
#define LINFLT_EXPORT extern "C" __attribute__((visibility("default")))

namespace linflt {

namespace {

// One entry for each image type. If kKvImageTypeCount grew, the new entries would be 0 without any
// error until they are added here.
constexpr uint32_t kFragmentFlags[kKvImageTypeCount] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                        0xFFFF, 0xFFFF, 0xFFFF};
constexpr uint32_t kMethodFlags[kKvImageTypeCount] = {7, 7, 7, 7, 7, 7, 7};
constexpr uint32_t kCapsFlags[kKvImageTypeCount] = {0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40};

// Flags 2: the tool's SetParameter stores the value; 6: its GetParameter answers it too.
constexpr uint16_t Offset(size_t offset) {
    // Offsets are 16 bits wide in the descriptor, so the fields named below must lie within the
    // first 65536 bytes of FilterInstanceData.
    return static_cast<uint16_t>(offset);
}
const KV_TOOLPARAMDESC kInput = {
    kKvInputParam, 0, kKvParamWorkArea, 1, 2, Offset(offsetof(FilterInstanceData, input)), 0};
const KV_TOOLPARAMDESC kWidth = {0, 0, 2, 1, 2, Offset(offsetof(FilterInstanceData, kernelWidth)), 0};
const KV_TOOLPARAMDESC kHeight = {1, 0, 2, 1, 2, Offset(offsetof(FilterInstanceData, kernelHeight)), 0};
const KV_TOOLPARAMDESC kChannel = {2, 0, 1, 1, 2, Offset(offsetof(FilterInstanceData, channelMode)), 0};
const KV_TOOLPARAMDESC kAngle = {3, 0, 1, 1, 2, Offset(offsetof(FilterInstanceData, angle)), 0};
const KV_TOOLPARAMDESC kBackground = {4, 0, 7, 1, 6, Offset(offsetof(FilterInstanceData, backgroundParam)),
                                      0};
// The descriptor needs an offset, but nothing is stored there, because SmoothSetParameter returns
// before the default handling for 55.
const KV_TOOLPARAMDESC kCopyTo = {
    55, 0, kKvParamTool, 1, 6, Offset(offsetof(FilterInstanceData, settingsTarget)), 0};
// The null pointer ends the list, so new parameters go before it.
const KV_TOOLPARAMDESC *const kParams[] = {&kInput, &kWidth,      &kHeight, &kChannel,
                                           &kAngle, &kBackground, &kCopyTo, nullptr};

// The fifth number picks the template: 100, 200 and 300 here are "#100", "#200" and "#300" in the
// dialog table of the panes.
const KV_TOOLDLGDESC kSizeAndChannel = {0, 0, 9, 600, 100, 0};
const KV_TOOLDLGDESC kChannelOnly = {0, 0, 9, 650, 200, 0};
const KV_TOOLDLGDESC kEmbossPane = {0, 0, 9, 700, 300, 0};
const KV_TOOLDLGDESC *const kSizeAndChannelDialogs[] = {&kSizeAndChannel, nullptr};
const KV_TOOLDLGDESC *const kChannelOnlyDialogs[] = {&kChannelOnly, nullptr};
const KV_TOOLDLGDESC *const kEmbossDialogs[] = {&kEmbossPane, nullptr};

constexpr uint16_t kPrivateSize = sizeof(FilterInstanceData);
constexpr uint16_t kGreyAndRgbTypes = 8 | 16 | 32 | 64;

// Fills in what the tools have in common. In the table below the entry base is the string base
// plus 200, as 120 and 320 for the first tool.
constexpr KV_TOOLREG Descriptor(int32_t stringBase, int32_t icon, int32_t entryBase,
                                const KV_TOOLDLGDESC *const *dialogs) {
    return {0x210,
            0,
            stringBase,
            icon,
            entryBase,
            kPrivateSize,
            kGreyAndRgbTypes,
            kFragmentFlags,
            kMethodFlags,
            kCapsFlags,
            kParams,
            dialogs};
}

// In registration order.
const KV_TOOLREG kTools[] = {
    Descriptor(120, 10001, 320, kSizeAndChannelDialogs), // hand_drawing
    Descriptor(130, 10002, 330, kSizeAndChannelDialogs), // tornado_drawing
    Descriptor(140, 10003, 340, kSizeAndChannelDialogs), // facetted_effect
    Descriptor(150, 10004, 350, kSizeAndChannelDialogs), // mosaic_effect
    Descriptor(160, 10005, 360, kEmbossDialogs),         // emboss_effect
    Descriptor(170, 10006, 370, kSizeAndChannelDialogs), // graham_filt
    Descriptor(180, 10007, 380, kSizeAndChannelDialogs), // outline_filt
    Descriptor(190, 10008, 390, kSizeAndChannelDialogs), // minimum_effect
    Descriptor(200, 10009, 400, kSizeAndChannelDialogs), // maximum_effect
    Descriptor(210, 10010, 410, kSizeAndChannelDialogs), // median_filt
    Descriptor(220, 10011, 420, kChannelOnlyDialogs),    // sharp_filt
    Descriptor(230, 10012, 430, kChannelOnlyDialogs),    // heavysharp_filt
};

} // namespace

void *LinfltModule() {
    // The address of a function in this plug-in finds the plug-in's own module, whatever name or
    // path it was loaded by.
    return platform::ModuleOfAddress(reinterpret_cast<const void *>(&LinfltModule));
}

} // namespace linflt

// A tool the host refuses (its name taken, no room) is left out; the others still register.
LINFLT_EXPORT int ToolEntryPoint(KV_SITE *site) {
    for (const KV_TOOLREG &tool : linflt::kTools)
        VXRegisterTool(site, &tool);
    return 0;
}
