// "#Insert_Tool": the tool runner inserts a tool's separate result with it. Rows come from the
// host's row loop; each pixel of the rectangle becomes (result m + picture (255 - m)) / 255 per
// sample, m the mask's byte there.
#include "builtin_tools.h"

#include "../tool_params.h"

#include <kvapi_exec.h>
#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kvapi {
namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;

constexpr char kInsertToolIdName[] = "#Insert_Tool";
constexpr char kInsertToolMenuName[] = "Insert fragment";
// The tool's own parameter-setting entry.
constexpr int kInsertSetEntry = 4;

// The one run in progress: SetPoint has no tool argument. Runs are on the main thread only.
struct InsertRun {
    Ptr<WA> picture, result, mask;
    int left = 0, top = 0;
    std::vector<uint8_t> pictureRow, resultRow, maskRow;
    bool rowInside = false;
};
InsertRun g_insertRun;

Ptr<WA> InsertWorkAreaParam(KV_SITE *site, KV_TOOL *tool, int id) {
    WA *wa = nullptr;
    VXGetParameterByRef(site, tool, id, 0, &wa);
    Ptr<WA> held(wa);
    if (wa)
        wa->Release(); // the parameter read added one reference; held keeps it
    return held;
}

void CopyInsertRow(const Ptr<WA> &wa, int y, std::vector<uint8_t> &row) {
    auto access = wa->GetReadAccess();
    const uint8_t *from = access->GetReadRow(y);
    row.assign(static_cast<size_t>(wa->GetBPLine()), 0);
    if (from)
        std::memcpy(row.data(), from, row.size());
}

// Sample k (in memory order) of pixel x of a row of that type; index types give the index.
unsigned InsertSample(int type, const std::vector<uint8_t> &row, int x, int k) {
    const size_t i = static_cast<size_t>(x);
    switch (type) {
    case 1:
        return (row[i / 8] >> (7 - i % 8)) & 1;
    case 2:
        return (row[i / 2] >> (i % 2 ? 0 : 4)) & 15;
    case 16:
        return row[i * 3 + k];
    case 32:
        return reinterpret_cast<const uint16_t *>(row.data())[i];
    case 64:
        return reinterpret_cast<const uint16_t *>(row.data())[i * 3 + k];
    default:
        return row[i];
    }
}

// The tool writes into its input in every run mode: a moved-copy mode (the separate-result form
// of the tool whose result it inserts) would ask for an output work area it never has.
intptr_t InsertSetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, const void *value) {
    if (id == kKvRunModeParam) {
        const int32_t shared[4] = {kKvRunShared};
        return VXDefSetParameter(site, tool, id, index, shared);
    }
    return VXDefSetParameter(site, tool, id, index, value);
}

intptr_t InsertBegin(KV_SITE *site, KV_TOOL *tool) {
    g_insertRun = {};
    g_insertRun.picture = InsertWorkAreaParam(site, tool, kKvSourceParam);
    if (!g_insertRun.picture)
        g_insertRun.picture = InsertWorkAreaParam(site, tool, kKvInputParam);
    g_insertRun.result = InsertWorkAreaParam(site, tool, 0);
    g_insertRun.mask = InsertWorkAreaParam(site, tool, 1);
    FrgRecord *selection = nullptr;
    VXGetParameterByRef(site, tool, kKvSelectionParam, 0, &selection);
    VXRect place{};
    const bool placed = selection && !IsFrgInverted(selection) && GetFragmentBoundRect(selection, &place);
    if (selection)
        DeleteFragment(selection);
    const bool sound = g_insertRun.picture && g_insertRun.result && g_insertRun.mask &&
                       g_insertRun.result->GetType() == g_insertRun.picture->GetType() &&
                       g_insertRun.mask->GetType() == 8 &&
                       g_insertRun.mask->GetW() >= g_insertRun.result->GetW() &&
                       g_insertRun.mask->GetH() >= g_insertRun.result->GetH();
    if (!sound) {
        g_insertRun = {};
        return kKvErrBadArgument;
    }
    g_insertRun.left = placed ? place.x : 0;
    g_insertRun.top = placed ? place.y : 0;
    return 0;
}

intptr_t InsertRow(KV_SITE *, KV_TOOL *, int y) {
    InsertRun &run = g_insertRun;
    const int row = y - run.top;
    run.rowInside = row >= 0 && row < run.result->GetH();
    if (!run.rowInside)
        return 0;
    CopyInsertRow(run.picture, y, run.pictureRow);
    CopyInsertRow(run.result, row, run.resultRow);
    CopyInsertRow(run.mask, row, run.maskRow);
    return 0;
}

uint64_t InsertPoint(int x) {
    const InsertRun &run = g_insertRun;
    const int column = x - run.left;
    if (!run.rowInside || column < 0 || column >= run.result->GetW() || x < 0 || x >= run.picture->GetW())
        return kKvNoResult64;
    const unsigned m = run.maskRow[static_cast<size_t>(column)];
    if (m == 0)
        return kKvNoResult64;
    const int type = run.picture->GetType();
    if (type <= 4) // an index cannot be blended: the result's index where the mask is at least half
        return m >= 128 ? InsertSample(type, run.resultRow, column, 0) : kKvNoResult64;
    const int channels = type == 16 || type == 64 ? 3 : 1;
    const int bits = type == 32 || type == 64 ? 16 : 8;
    uint64_t value = 0;
    for (int k = 0; k < channels; ++k) {
        const uint64_t mixed = (uint64_t{InsertSample(type, run.resultRow, column, k)} * m +
                                uint64_t{InsertSample(type, run.pictureRow, x, k)} * (255 - m)) /
                               255;
        // The first sample in memory (blue) is the value's highest channel.
        value |= mixed << ((channels - 1 - k) * bits);
    }
    return value;
}

intptr_t InsertEnd(KV_SITE *, KV_TOOL *) {
    g_insertRun = {};
    return 0;
}

} // namespace

ToolSlot InsertToolSlot() {
    static const KV_TOOLPARAMDESC kResult = {0, 0, kKvParamWorkArea, 1, 0, 0, 0};
    static const KV_TOOLPARAMDESC kMask = {1, 0, kKvParamWorkArea, 1, 0, 8, 0};
    // The tool whose result is inserted, for error messages; 0 when nobody says.
    static const KV_TOOLPARAMDESC kInsertedTool = {2, 0, 0, 1, 0, 16, 0};
    // The run mode goes through the tool's own setting entry (flag 2).
    static const KV_TOOLPARAMDESC kRunMode = {kKvRunModeParam, 0, 2, 1, 2, 20, 0};
    static const KV_TOOLPARAMDESC *const kParams[] = {&kResult, &kMask, &kInsertedTool, &kRunMode, nullptr};

    ToolSlot tool;
    tool.idName.Assign(kInsertToolIdName);
    tool.menuName.Assign(kInsertToolMenuName);
    tool.flags = kKvToolMethodRows;
    KV_REGTOOLINFO &info = tool.info;
    info.imageTypes = 1 | 2 | 4 | 8 | 16 | 32 | 64;
    BuiltParams params = BuildToolParams(kParams, 24, info.capsFlags);
    tool.params = std::move(params.records);
    info.privateSize = params.privateSize;
    info.paramCount = static_cast<uint32_t>(tool.params.size());
    tool.entries[kInsertSetEntry] = reinterpret_cast<KV_TOOLENTRY>(&InsertSetParameter);
    tool.entries[kKvEntryProcessBegin] = reinterpret_cast<KV_TOOLENTRY>(&InsertBegin);
    tool.entries[kKvEntryPreprocessRow] = reinterpret_cast<KV_TOOLENTRY>(&InsertRow);
    tool.entries[kKvEntrySetPoint] = reinterpret_cast<KV_TOOLENTRY>(&InsertPoint);
    tool.entries[kKvEntryProcessEnd] = reinterpret_cast<KV_TOOLENTRY>(&InsertEnd);
    tool.used = 1;
    return tool;
}

std::vector<ToolSlot> BuiltinToolSlots() {
    std::vector<ToolSlot> tools;
    tools.push_back(InsertToolSlot());
    return tools;
}

} // namespace kvapi
