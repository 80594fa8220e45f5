// Tools for the tool runner's tests: the three filter names as logging inverters, a whole-picture
// inverter, a separate-result tool and tools of the forms the runner refuses.
#include "runner_log.h"

#include <kvapi.h>
#include <kvapi_exec.h>
#include <kvwa/work_area.h>
#include <platform/module/module_strings.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// C linkage keeps the function names unmangled, so they match the entry names in kStrings. Default
// visibility exports them even when the module is built with hidden symbols.
#define TOOL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Counts up over all runs, since nothing in this module clears it. A test that needs a fresh count
// has to reset it through RunnerToolLogOf.
RunnerToolLog g_log;

// Holds the state of one run from InvertBegin to InvertEnd. There is a single instance, so two
// inverting tools must not run at the same time.
struct InvertState {
    KvWA2000::WA *source = nullptr;
    KV_WAROWREADER *reader = nullptr;
    int bytes = 1;
    std::vector<uint8_t> row;
};
InvertState g_invert;

// The pointer starts as null, so a parameter that is not filled in yields null. The caller gives
// up its reference with Release, as InvertEnd does.
KvWA2000::WA *WorkAreaParam(KV_SITE *site, KV_TOOL *tool, int id) {
    KvWA2000::WA *wa = nullptr;
    VXGetParameterByRef(site, tool, id, 0, &wa);
    return wa;
}

} // namespace

// Points into the module's own storage: the caller must not free it, nor use it after the module
// is unloaded.
TOOL_EXPORT RunnerToolLog *RunnerToolLogOf() {
    return &g_log;
}

// Reads the value as a 32-bit integer, so it suits only integer parameters. Calls after the
// sixteenth are no longer logged, but the value still goes to VXDefSetParameter for storage.
TOOL_EXPORT intptr_t LogSet(KV_SITE *site, KV_TOOL *tool, int id, int index, const void *value) {
    if (g_log.sets < 16) {
        g_log.ids[g_log.sets] = id;
        g_log.values[g_log.sets] = *static_cast<const int32_t *>(value);
        ++g_log.sets;
    }
    return VXDefSetParameter(site, tool, id, index, value);
}

// Tries parameter -5 first and falls back to -4. With neither present it still answers 0, and
// InvertRow then does nothing because there is no reader.
TOOL_EXPORT intptr_t InvertBegin(KV_SITE *site, KV_TOOL *tool) {
    ++g_log.begins;
    g_invert = {};
    g_invert.source = WorkAreaParam(site, tool, -5);
    if (!g_invert.source)
        g_invert.source = WorkAreaParam(site, tool, -4);
    if (!g_invert.source)
        return 0;
    // Type 16 has three bytes a pixel; all others are treated as one byte.
    g_invert.bytes = g_invert.source->GetType() == 16 ? 3 : 1;
    g_invert.row.resize(static_cast<size_t>(g_invert.source->GetW()) * g_invert.bytes);
    VXInitGetWARow(site, g_invert.source, &g_invert.reader);
    return 0;
}

// Loads row y into the shared buffer for the InvertPoint calls that follow. A failed read is
// answered with 16, success with 0.
TOOL_EXPORT intptr_t InvertRow(KV_SITE *site, KV_TOOL *, int y) {
    if (!g_invert.reader)
        return 0;
    return VXGetWARow(site, y, g_invert.row.data(), g_invert.source, 0, g_invert.source->GetW(),
                      g_invert.reader)
               ? 0
               : 16;
}

// Works on the row last loaded by InvertRow and does not check x, which must be below the source
// width. For three bytes the order is reversed: stored 10, 20, 30 give 225 in the lowest byte,
// then 235, then 245.
TOOL_EXPORT uint64_t InvertPoint(int x) {
    const uint8_t *p = g_invert.row.data() + static_cast<size_t>(x) * g_invert.bytes;
    if (g_invert.bytes == 1)
        return 255u - p[0];
    return uint32_t(255 - p[2]) | uint32_t(255 - p[1]) << 8 | uint32_t(255 - p[0]) << 16;
}

// The reader is closed before the source it reads from is released. Clearing the state afterwards
// keeps a later call from using either pointer.
TOOL_EXPORT intptr_t InvertEnd(KV_SITE *site, KV_TOOL *) {
    if (g_invert.reader)
        VXEndGetWARow(site, g_invert.source, g_invert.reader);
    if (g_invert.source)
        g_invert.source->Release();
    g_invert = {};
    return 0;
}

// The separate-result tool that places its result by two points: (3, 1) - (1, 0), i.e. at (2, 1).
TOOL_EXPORT intptr_t PlacedBegin(KV_SITE *site, KV_TOOL *tool) {
    const POINT from{3, 1}, to{1, 0};
    VXSetParameter(site, tool, -23, 0, &from);
    VXSetParameter(site, tool, -23, 1, &to);
    return InvertBegin(site, tool);
}

namespace {

// Entry names: base + 4 SetParameter, 5 ProcessBegin, 6 PreprocessRow, 7 SetPoint, 8 ProcessEnd.
enum : int { kLogging = 400, kPlain = 420, kPlaced = 440 };

// The numbers from 100 to 180 name the tools, and those from 404 name their entry functions. The
// plain tools have no string 424, so they bring no SetParameter function of their own, and the
// placed tool shares all but its begin function with the inverter.
const platform::KvModuleString kStrings[] = {
    {100, "hand_drawing"}, {110, "sharp_filt"}, {120, "kv_focus"},    {130, "rt_whole"},
    {140, "rt_separate"},  {150, "rt_form3"},   {160, "rt_form4"},    {170, "rt_form5"},
    {180, "rt_placed"},    {404, "LogSet"},     {405, "InvertBegin"}, {406, "InvertRow"},
    {407, "InvertPoint"},  {408, "InvertEnd"},  {425, "InvertBegin"}, {426, "InvertRow"},
    {427, "InvertPoint"},  {428, "InvertEnd"},  {445, "PlacedBegin"}, {446, "InvertRow"},
    {447, "InvertPoint"},  {448, "InvertEnd"},
};

// Four integers the tool stores itself after logging them.
const KV_TOOLPARAMDESC kParam0 = {0, 0, 0, 1, 2, 0, 0};
const KV_TOOLPARAMDESC kParam1 = {1, 0, 0, 1, 2, 4, 0};
const KV_TOOLPARAMDESC kParam2 = {2, 0, 0, 1, 2, 8, 0};
const KV_TOOLPARAMDESC kParam3 = {3, 0, 0, 1, 2, 12, 0};
// The null pointer ends the list, so new entries go before it.
const KV_TOOLPARAMDESC *const kLoggedParams[] = {&kParam0, &kParam1, &kParam2, &kParam3, nullptr};
// The placement points the runner reads back.
const KV_TOOLPARAMDESC kPlacement = {-23, 0, 8, 2, 0, 0, 0};
const KV_TOOLPARAMDESC *const kPlacedParams[] = {&kPlacement, nullptr};

// One row for each tool: the string number of its name, the base of its entry names, its
// capability flags, its parameter list and the size of its private data.
struct RunnerToolDef {
    int stringBase;
    int entryBase;
    uint32_t caps;
    const KV_TOOLPARAMDESC *const *params;
    uint16_t privateSize;
};

// The 16 private bytes match four 4-byte integers for the logging tools and two POINTs for the
// placed one, so a longer parameter list needs a larger size here.
const RunnerToolDef kRunnerTools[] = {
    {100, kLogging, 0, kLoggedParams, 16},
    {110, kLogging, 0, kLoggedParams, 16},
    {120, kLogging, 0, kLoggedParams, 16},
    {130, kPlain, 0x401, nullptr, 0},
    {140, kPlain, 0x08, nullptr, 0},
    {150, kPlain, 3, nullptr, 0},
    {160, kPlain, 4, nullptr, 0},
    {170, kPlain, 5, nullptr, 0},
    {180, kPlaced, 0x08, kPlacedParams, 16},
};

} // namespace

KV_EXPORT_MODULE_STRINGS(kStrings);

// Registers the tools in table order and stops at the first non-zero answer, which is passed back
// to the caller.
TOOL_EXPORT int ToolEntryPoint(KV_SITE *site) {
    for (const RunnerToolDef &tool : kRunnerTools) {
        // The same flags are given for every image type, and the one array serves all three
        // capability fields. It exists for a single pass of the loop.
        uint32_t caps[kKvImageTypeCount];
        std::fill(std::begin(caps), std::end(caps), tool.caps);
        const KV_TOOLREG reg = {
            0,    0,    tool.stringBase, 0,      tool.entryBase, tool.privateSize, 8 | 16, caps,
            caps, caps, tool.params,     nullptr};
        if (const int answer = VXRegisterTool(site, &reg))
            return answer;
    }
    return 0;
}
