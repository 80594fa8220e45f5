// fcstool's one tool, "kv_focus": its descriptor, strings and ToolEntryPoint.
#include "focus_instance.h"

#include <platform/module/module.h>
#include <platform/module/module_strings.h>

#define FCSTOOL_EXPORT extern "C" __attribute__((visibility("default")))

namespace fcstool {

namespace {

// The descriptors below refer to these texts by number. The names from 200 to 300 must match the
// exported functions letter for letter; 207 is left out, and the tool exports nothing for it.
constexpr platform::KvModuleString kStrings[] = {
    {100, "kv_focus"},         {101, ":1\\&Special Effects"},
    {102, "&Focus"},           {103, "Focus image"},
    {104, "Focusing..."},      {200, "ToolHelp"},
    {201, "ToolInit"},         {202, "ToolTerminate"},
    {203, "ToolGetParameter"}, {204, "ToolSetParameter"},
    {205, "ToolProcessBegin"}, {206, "ToolPreprocessRow"},
    {208, "ToolProcessEnd"},   {300, "FocusDlgProc"},
    {10000, "ib_focus"},       {11200, "11200"}, // help over the pane's field and slider
    {11201, "11201"},          {20000, "112"},
};
// Ids must rise without duplicates, so a new string goes in at its numeric place or the build
// stops here.
static_assert(platform::IsStrictlySorted(kStrings));

constexpr uint32_t kFragmentFlags[kKvImageTypeCount] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                        0xFFFF, 0xFFFF, 0xFFFF};
constexpr uint32_t kMethodFlags[kKvImageTypeCount] = {7, 7, 7, 7, 7, 7, 7};
constexpr uint32_t kCapsFlags[kKvImageTypeCount] = {0x140, 0x140, 0x140, 0x140, 0x140, 0x140, 0x140};

// The host stores the source through this offset, so moving the field in FocusInstanceData needs
// no change here.
const KV_TOOLPARAMDESC kSource = {
    kKvSourceParam, 0, kKvParamWorkArea, 1, 0, static_cast<uint16_t>(offsetof(FocusInstanceData, source)), 0};
// VXDefSetParameter stores the raw number at this offset, and ToolSetParameter clamps it
// afterwards.
const KV_TOOLPARAMDESC kStrength = {
    0, 0, 1, 1, 0, static_cast<uint16_t>(offsetof(FocusInstanceData, strength)), 0};
// Flags 6: the tool's own Get and Set answer it; nothing is stored at its offset.
const KV_TOOLPARAMDESC kCopyTo = {55, 0, kKvParamTool, 1, 6, 0, 0};
// The null entry ends the list; new parameters go before it.
const KV_TOOLPARAMDESC *const kParams[] = {&kSource, &kStrength, &kCopyTo, nullptr};

// 300 is the string that names FocusDlgProc, and 100 matches the "#100" template of the pane.
const KV_TOOLDLGDESC kPane = {0, 0, 9, 300, 100, 0};
const KV_TOOLDLGDESC *const kDialogs[] = {&kPane, nullptr};

// The type mask 8, 16, 32, 64 lists the layouts that ReadChannels and Deliver tell apart, so
// another type needs a case there first.
const KV_TOOLREG kFocus = {0x300,
                           0,
                           100,
                           10000,
                           200,
                           sizeof(FocusInstanceData),
                           8 | 16 | 32 | 64,
                           kFragmentFlags,
                           kMethodFlags,
                           kCapsFlags,
                           kParams,
                           kDialogs};

} // namespace

// Uses its own address to find the module it was loaded with; the help calls pass the result on so
// that strings are looked up in this module.
void *FcstoolModule() {
    return platform::ModuleOfAddress(reinterpret_cast<const void *>(&FcstoolModule));
}

} // namespace fcstool

KV_EXPORT_MODULE_STRINGS(fcstool::kStrings);

FCSTOOL_EXPORT int ToolEntryPoint(KV_SITE *site) {
    // The host gets a pointer to a constant with static storage, so nothing has to be freed.
    return VXRegisterTool(site, &fcstool::kFocus);
}
