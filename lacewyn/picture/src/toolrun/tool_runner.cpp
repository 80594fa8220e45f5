/*
 * Runs a named host tool on a picture and brings its result back. Both entry points create the
 * tool, read its capability word and let the low three bits choose the form of the run. A
 * whole-picture tool yields a new picture, which is copied over the old one or handed to the
 * caller. Other tools work on a selection, either in place or by giving an output and mask that a
 * second tool inserts into the picture. Each run leaves its status in one global, where 0 means
 * success, and the tool is deleted on every way out.
 */
#include <lacewyn/picture/tool_runner.h>

#include <lacewyn/picture/tool_params.h>
#include <lacewyn/picture/wa_create.h>

#include <kvapi.h>
#include <kvapi_exec.h>
#include <kvfrg/kvfrg.h>
#include <platform/waitcursor/wait_cursor.h>

#include <bit>
#include <memory>
#include <vector>

namespace lacewyn {

namespace {

// Shared by both entry points and overwritten by the next run, so LastToolStatus has to be read
// before another tool is run.
int g_toolRunStatus = 0;

// Any of bits 3 to 5 of a capability word selects RunSeparateResult; they lie just above the three
// bits that hold the form.
constexpr uint32_t kSeparateResultBits = 0x38;
constexpr const char *kInsertToolName = "#Insert_Tool";

// Room for the widest reserved value the runner clears (a rectangle).
constexpr int32_t kZeroValue[4] = {};

struct DeleteToolRunFragment {
    void operator()(FrgRecord *fragment) const { DeleteFragment(fragment); }
};
using ToolRunFragment = std::unique_ptr<FrgRecord, DeleteToolRunFragment>;

// The tool's capability words are asked by this kind: 1, 2, 4 and 8 bits give 0 to 3, every
// other type 4 (the host's own index gives the 16-bit types kinds of their own).
int ToolImageKind(int type) {
    const bool small = type == 1 || type == 2 || type == 4 || type == 8;
    return small ? std::countr_zero(static_cast<unsigned>(type)) : 4;
}

// Clean-up calls that must not replace the error the run already recorded.
class FrozenErrors {
public:
    explicit FrozenErrors(KV_SITE *site) : m_site(site) { VXFreezeError(site); }
    ~FrozenErrors() { VXUnfreezeError(m_site); }
    FrozenErrors(const FrozenErrors &) = delete;
    FrozenErrors &operator=(const FrozenErrors &) = delete;

private:
    KV_SITE *m_site;
};

class OwnedTool {
public:
    OwnedTool(KV_SITE *site, const char *idName) : m_site(site), m_tool(VXCreateTool(site, idName)) {}
    ~OwnedTool() {
        if (!m_tool)
            return;
        // Must be in place before the deletion and last until after it, so that an error raised
        // while deleting is not recorded.
        FrozenErrors frozen(m_site);
        VXDeleteTool(m_site, m_tool);
    }
    OwnedTool(const OwnedTool &) = delete;
    OwnedTool &operator=(const OwnedTool &) = delete;
    KV_TOOL *get() const { return m_tool; }

private:
    KV_SITE *m_site;
    KV_TOOL *m_tool;
};

// One tool's parameter settings, each answering 0 or the host's error.
class ToolSettings {
public:
    ToolSettings(KV_SITE *site, KV_TOOL *tool) : m_site(site), m_tool(tool) {}

    int Int(int id, int32_t value) {
        // The value is followed by three zeros, giving the host as much room as kZeroValue does.
        const int32_t buffer[4] = {value};
        return VXSetParameter(m_site, m_tool, id, 0, buffer);
    }
    int Zero(int id) { return VXSetParameter(m_site, m_tool, id, 0, kZeroValue); }
    int WorkArea(int id, KvWA2000::WA *wa) { return VXSetParameterByRef(m_site, m_tool, id, 0, &wa); }
    int Fragment(int id, FrgRecord *fragment) {
        return VXSetParameterByRef(m_site, m_tool, id, 0, &fragment);
    }
    // -7 mode, -4 picture, -6 selection, -9, -13 and -14 cleared; stops at the first error.
    int Common(int mode, KvWA2000::WA *picture, FrgRecord *selection) {
        if (int answer = Int(kKvRunModeParam, mode))
            return answer;
        if (int answer = WorkArea(kKvInputParam, picture))
            return answer;
        if (int answer = Fragment(kKvSelectionParam, selection))
            return answer;
        for (int id : {kKvNoProgressParam, kKvSmoothingParam, kKvRunFlagsParam})
            if (int answer = Zero(id))
                return answer;
        return 0;
    }
    // The pointer handed back is wrapped at once, so the caller owns what it gets; null when the
    // host sets nothing. GetFragment works the same way.
    OwnedWorkArea GetWorkArea(int id) {
        KvWA2000::WA *wa = nullptr;
        VXGetParameterByRef(m_site, m_tool, id, 0, &wa);
        return OwnedWorkArea(wa);
    }
    ToolRunFragment GetFragment(int id) {
        FrgRecord *fragment = nullptr;
        VXGetParameterByRef(m_site, m_tool, id, 0, &fragment);
        return ToolRunFragment(fragment);
    }
    // The tool lets go of its output and mask; recording frozen so a run's error survives.
    void ClearOutputs(bool mask) {
        FrozenErrors frozen(m_site);
        WorkArea(kKvOutputParam, nullptr);
        if (mask)
            Fragment(kKvMaskFragmentParam, nullptr);
    }

private:
    KV_SITE *m_site;
    KV_TOOL *m_tool;
};

struct ToolRunRequest {
    KV_SITE *site;
    KV_TOOL *tool;
    KvWA2000::WA *picture;
    const char *params;
    const char *format;
};

int SetRequestParameters(const ToolRunRequest &run) {
    return SetToolParameters(run.site, run.tool, run.params ? run.params : "", run.format ? run.format : "");
}

// The tool changes the picture directly, so it is given no mask to fill. Settings come before the
// request's own parameters, and the first error ends the run before the tool executes.
int RunInPlace(const ToolRunRequest &run, int mode, FrgRecord *selection) {
    ToolSettings set(run.site, run.tool);
    if (int answer = set.Common(mode, run.picture, selection))
        return answer;
    if (int answer = set.Fragment(kKvMaskFragmentParam, nullptr))
        return answer;
    if (int answer = SetRequestParameters(run))
        return answer;
    return VXToolExecute(run.site, run.tool, 1, 2, nullptr, nullptr);
}

OwnedWorkArea OutputLike(const KvWA2000::WA &picture, int width, int height) {
    const int entries = picture.GetPaletteSize();
    if (entries <= 0)
        return NewWorkArea(picture.GetType(), width, height, nullptr);
    // Only a bare pointer is passed on, so the table has the full 256 entries whatever the
    // picture's palette size. With 16 entries the other 240 stay zero.
    std::vector<PALETTEENTRY> palette(256);
    picture.GetPaletteEntries(0, static_cast<unsigned short>(std::min(entries, 256)), palette.data());
    return NewWorkArea(picture.GetType(), width, height, palette.data());
}

// Where the tool's result goes: centred on the target, or where its placement points say.
POINT ResultPlacement(const ToolRunRequest &run, FrgRecord *returnedSelection, FrgRecord *givenSelection,
                      const KvWA2000::WA &output) {
    // With two points given, the place is their difference: (50, 40) and (10, 5) put the result at
    // (40, 35).
    if (VXGetParamDimension(run.site, run.tool, -23) >= 2) {
        POINT from{}, to{};
        VXGetParameter(run.site, run.tool, -23, 0, &from);
        VXGetParameter(run.site, run.tool, -23, 1, &to);
        return {from.x - to.x, from.y - to.y};
    }
    // The whole picture is the target unless the selection that came back from the tool is not
    // inverted; then the bounds of the selection given to it are used.
    VXRect target{0, 0, run.picture->GetW(), run.picture->GetH()};
    if (!IsFrgInverted(returnedSelection))
        GetFragmentBoundRect(givenSelection, &target);
    // Each half is taken separately in whole numbers. A 40 × 20 result on a 100 × 80 target at the
    // origin lands at (30, 30); one larger than its target gets a negative position.
    return {target.width / 2 + target.x - output.GetW() / 2,
            target.height / 2 + target.y - output.GetH() / 2};
}

int InsertResult(const ToolRunRequest &run, int mode, KvWA2000::WA *output, FrgRecord *mask, POINT at) {
    // Asked before creating the tool, so that an unregistered insert tool gets a status and an
    // error text of its own.
    if (!VXGetRegToolIDNumber(run.site, kInsertToolName)) {
        VXSetErrorString(run.site, 0, "Insert fragment");
        return kToolRunNoInsertTool;
    }
    // The insert tool's selection is a rectangle of exactly the output's size at the chosen place.
    // The output goes in as its parameter 0 and the mask as its parameter 1.
    const VXRect place{at.x, at.y, output->GetW(), output->GetH()};
    const ToolRunFragment rectangle(CreateRectFrg(&place, 0));
    OwnedTool insert(run.site, kInsertToolName);
    if (!insert.get() || !rectangle)
        return kToolRunNoOutputFragment;
    const OwnedWorkArea maskWA(GetMaskWA(mask));
    ToolSettings set(run.site, insert.get());
    if (int answer = set.Common(mode, run.picture, rectangle.get()))
        return answer;
    if (int answer = set.WorkArea(0, output))
        return answer;
    if (int answer = set.WorkArea(1, maskWA.get()))
        return answer;
    return VXToolExecute(run.site, insert.get(), 1, 2, nullptr, nullptr);
}

// The run has three stages: ask the tool which fragment it will produce, execute it with an output
// and a mask of that size, then insert the result into the picture. The picture itself is written
// by the insert tool.
int RunSeparateResult(const ToolRunRequest &run, int mode, FrgRecord *selection) {
    ToolSettings set(run.site, run.tool);
    if (int answer = set.Common(mode, run.picture, selection))
        return answer;
    if (int answer = set.Zero(kKvFragmentOriginParam))
        return answer;
    if (int answer = set.Zero(kKvSmoothingParam))
        return answer;
    // The picture and selection are already set when the tool is asked for its output fragment.
    // The fragment belongs to this function and is deleted once its bounds are read.
    FrgRecord *outputFragment = nullptr;
    VXGetOutFrg(run.site, run.tool, &outputFragment);
    if (!outputFragment)
        return kToolRunNoOutputFragment;
    // An inverted fragment (the whole picture) has no bounds of its own.
    VXRect bounds{0, 0, run.picture->GetW(), run.picture->GetH()};
    if (!IsFrgInverted(outputFragment))
        GetFragmentBoundRect(outputFragment, &bounds);
    DeleteFragment(outputFragment);
    // The output reaches from the picture's origin to the fragment's far edge: x = 10 with width
    // 50 needs 60 columns. A negative x adds nothing, so x = -10 with width 50 stays at 50.
    const int width = bounds.width + std::max(bounds.x, 0), height = bounds.height + std::max(bounds.y, 0);

    {
        // These two objects are dropped at the end of the block, before the tool runs, and fetched
        // from the tool again afterwards. This relies on the tool keeping its own hold on what it
        // was set to.
        OwnedWorkArea output = OutputLike(*run.picture, width, height);
        if (!output)
            return kToolRunOutOfMemory;
        const VXRect maskRect{0, 0, width, height};
        const ToolRunFragment mask(CreateEmptyMask(&maskRect));
        if (!mask)
            return kToolRunOutOfMemory;
        if (int answer = set.Fragment(kKvMaskFragmentParam, mask.get()))
            return answer;
        if (int answer = set.WorkArea(kKvOutputParam, output.get()))
            return answer;
    }
    int status = SetRequestParameters(run);
    if (!status)
        status = VXToolExecute(run.site, run.tool, 1, 2, nullptr, nullptr);
    // Output and mask are fetched before ClearOutputs makes the tool let go of them. The status is
    // looked at only after that, so a failed run is cleaned up in the same way and its objects are
    // freed on return.
    const OwnedWorkArea result = set.GetWorkArea(kKvOutputParam);
    const ToolRunFragment mask = set.GetFragment(kKvMaskFragmentParam);
    set.ClearOutputs(true);
    if (status)
        return status;
    // The selection is read back because ResultPlacement needs the one the tool holds after the
    // run.
    const ToolRunFragment returned = set.GetFragment(kKvSelectionParam);
    if (!returned || !result || !mask)
        return kToolRunRefused;
    const POINT at = ResultPlacement(run, returned.get(), selection, *result);
    return InsertResult(run, mode, result.get(), mask.get(), at);
}

// Runs a whole-picture tool; its output (null when it gave none) goes to *output.
int RunWholePicture(const ToolRunRequest &run, OwnedWorkArea *output) {
    // Each step runs only while the status is 0, so the first error skips the rest, including the
    // execution, and is the one returned.
    ToolSettings set(run.site, run.tool);
    int status = set.WorkArea(kKvInputParam, run.picture);
    if (!status)
        status = set.Zero(kKvNoProgressParam);
    // No output is supplied; the tool has to bring its own, which is then read back from this same
    // parameter.
    if (!status)
        status = set.WorkArea(kKvOutputParam, nullptr);
    if (!status)
        status = SetRequestParameters(run);
    if (!status)
        status = VXToolExecute(run.site, run.tool, 0, 2, nullptr, nullptr);
    if (status) {
        set.ClearOutputs(false);
        return status;
    }
    *output = set.GetWorkArea(kKvOutputParam);
    set.ClearOutputs(false);
    return 0;
}

int CopyOverPicture(KvWA2000::WA *picture, const KvWA2000::WA *output) {
    // A tool may hand back the very picture it was given, which leaves nothing to copy.
    if (output == picture)
        return 0;
    // The plain copy refuses another type; the picture is then unchanged, which is no success.
    return KvWA2000::ReadWriteWA::Copy(picture, POINT{0, 0}, output, POINT{0, 0}, picture->GetW(),
                                       picture->GetH(), 12)
               ? 0
               : kToolRunRefused;
}

// The form the tool has for this picture: 0 in place, 1 whole picture, 3 to 5 refused.
uint32_t ToolCaps(KV_SITE *site, KV_TOOL *tool, const KvWA2000::WA &picture) {
    // Word 0 is read for every picture. A refusing form there settles the matter for all types,
    // and only otherwise does the word for this picture's type count.
    const uint32_t first = VXGetCapsFlags(site, tool, 0);
    const uint32_t form = first & 7;
    if (form >= 3 && form <= 5)
        return first;
    return VXGetCapsFlags(site, tool, ToolImageKind(picture.GetType()));
}

// Prefers the host's own recorded error, so the fallback is used only when its code is 0.
int PendingErrorOr(KV_SITE *site, int fallback) {
    const int code = VXErrorCode(site, 0, nullptr, 0, 1);
    return code ? code : fallback;
}

} // namespace

int LastToolStatus() {
    return g_toolRunStatus;
}

// Returns 1 on success and 0 on failure, with the reason left for LastToolStatus. A null selection
// means the whole picture. The caller keeps ownership of the picture and of any selection it
// passes.
int RunToolOnWA(KV_SITE *site, const char *idName, KvWA2000::WA *picture, const char *params,
                const char *format, FrgRecord *selection) {
    if (!site || !picture || !idName) {
        g_toolRunStatus = kKvErrBadArgument;
        return 0;
    }
    // Declared before the tool and so destroyed after it, which keeps it alive through the tool's
    // deletion.
    platform::WaitCursor wait;
    OwnedTool tool(site, idName);
    if (!tool.get()) {
        g_toolRunStatus = PendingErrorOr(site, kKvErrCreateToolNamed);
        return 0;
    }
    const ToolRunRequest run{site, tool.get(), picture, params, format};
    const uint32_t caps = ToolCaps(site, tool.get(), *picture);
    const int mode = (caps & kSeparateResultBits) ? 2 : 1;
    switch (caps & 7) {
    case 1: {
        OwnedWorkArea output;
        g_toolRunStatus = RunWholePicture(run, &output);
        // A tool that succeeds without giving an output leaves the picture as it is, and the run
        // still counts as a success.
        if (!g_toolRunStatus && output)
            g_toolRunStatus = CopyOverPicture(picture, output.get());
        break;
    }
    case 0: {
        // Declared outside the test so that a fragment made here lives until the run is over; a
        // selection passed in is not freed.
        ToolRunFragment whole;
        if (!selection) {
            whole.reset(CreateEmptyFrg(1));
            selection = whole.get();
        }
        if (!selection)
            g_toolRunStatus = kToolRunOutOfMemory;
        else if (caps & kSeparateResultBits)
            g_toolRunStatus = RunSeparateResult(run, mode, selection);
        else
            g_toolRunStatus = RunInPlace(run, mode, selection);
        break;
    }
    default:
        g_toolRunStatus = kToolRunRefused;
        break;
    }
    return g_toolRunStatus == 0;
}

// Accepts only whole-picture tools and copies nothing over the picture. On success the caller
// takes ownership of *output.
int RunToolForOutput(KV_SITE *site, const char *idName, KvWA2000::WA *picture, KvWA2000::WA **output,
                     const char *params, const char *format) {
    // Cleared before the arguments are checked, so the caller finds null after every failure.
    if (output)
        *output = nullptr;
    if (!site || !picture || !idName || !output) {
        g_toolRunStatus = kKvErrBadArgument;
        return 0;
    }
    platform::WaitCursor wait;
    OwnedTool tool(site, idName);
    if (!tool.get()) {
        g_toolRunStatus = PendingErrorOr(site, kKvErrCreateToolNamed);
        return 0;
    }
    if ((ToolCaps(site, tool.get(), *picture) & 7) != 1) {
        g_toolRunStatus = kToolRunRefused;
        return 0;
    }
    OwnedWorkArea result;
    g_toolRunStatus = RunWholePicture({site, tool.get(), picture, params, format}, &result);
    // Here a run without an output is a failure, unlike in RunToolOnWA, because the output is all
    // the caller asked for.
    if (!g_toolRunStatus && !result)
        g_toolRunStatus = kToolRunRefused;
    if (g_toolRunStatus)
        return 0;
    *output = result.release();
    return 1;
}

} // namespace lacewyn
