// What a run would work on, for hosts and tools that ask before or during a run.
#include "run_context.h"

using KvWA2000::WA;
using namespace kvapi::exec;

namespace {

// The tool's method; 0 or the recorded error code.
int MethodOf(KV_SITE *site, KV_TOOL *tool, uint32_t &method) {
    // The callers stop on a non-zero answer and return without recording it again, since each
    // failing path here has already recorded its error.
    KV_REGTOOLINFO info{};
    if (!tool)
        return RunError(site, kKvErrBadArgument, __LINE__);
    if (!VXGetToolInfo(site, tool, &info))
        return RunError(site, kKvErrBadArgument, __LINE__, true);
    // ChooseMethod records its own errors, so its code is only passed on. The method is written
    // even when the choice fails, which is why callers must test the answer before they use it.
    const MethodChoice choice = ChooseMethod(site, tool, info);
    method = choice.method;
    return choice.error;
}

// Gives the caller a reference of its own, because the one held by the WaPtr ends with the local
// choice. Without AddRef the returned pointer could outlast its last reference. A null work area
// stays null.
WA *HandOut(const WaPtr &wa) {
    if (wa)
        wa->AddRef();
    return wa.get();
}

} // namespace

extern "C" {

// Asking can change the tool: with method 1 and no output set, ChooseOutput makes a work area and
// stores it as -1, so a later run works on the same one. The caller owns one reference to what it
// gets.
KVAPI_API int VXGetOutWA(KV_SITE *site, KV_TOOL *tool, WA **wa) {
    if (!wa)
        return RunError(site, kKvErrBadArgument, __LINE__);
    *wa = nullptr;
    uint32_t method = 0;
    if (const int code = MethodOf(site, tool, method))
        return code;
    OutputChoice output = ChooseOutput(ToolParamsAccess(site, tool), method);
    *wa = HandOut(output.output);
    return output.error;
}

KVAPI_API int VXGetOutLayerMaskWA(KV_SITE *site, KV_TOOL *tool, WA **wa) {
    if (!wa)
        return RunError(site, kKvErrBadArgument, __LINE__);
    *wa = nullptr;
    uint32_t method = 0;
    if (const int code = MethodOf(site, tool, method))
        return code;
    // A second output exists for kind 0 alone. Other kinds leave the result null and still answer
    // success, so a caller has to test the pointer as well as the code.
    if ((method & kKvMethodKindMask) != 0)
        return 0;
    OutputChoice second = ChooseSecondOutput(ToolParamsAccess(site, tool), true);
    *wa = HandOut(second.output);
    return second.error;
}

// Release passes ownership of the fragment to the caller, who must free it. The result is nulled
// first, so an early failure never leaves an old pointer in it.
KVAPI_API int VXGetOutFrg(KV_SITE *site, KV_TOOL *tool, FrgRecord **fragment) {
    if (!fragment || !tool)
        return RunError(site, kKvErrBadArgument, __LINE__);
    *fragment = nullptr;
    FragmentChoice choice = ChooseFragment(ToolParamsAccess(site, tool));
    *fragment = choice.fragment.release();
    return choice.error;
}

// The margin is the fragment's smooth edge value in tenths, cut to whole pixels: a value of 25
// widens the bound by 2.
KVAPI_API int VXGetOutRect(KV_SITE *site, FrgRecord *fragment, WA *wa, RECT *rect, int clip) {
    if (!rect || !wa)
        return RunError(site, kKvErrBadArgument, __LINE__);
    *rect = RunRect(fragment, wa, GetSmoothEdgeVal(fragment) / 10, clip != 0);
    return 0;
}

KVAPI_API int VXGetOutRectE(KV_SITE *site, KV_TOOL *tool, RECT *rect) {
    // An empty rectangle is stored before anything can fail, so a caller that ignores the code
    // sees no area to change.
    if (!rect)
        return RunError(site, kKvErrBadArgument, __LINE__);
    *rect = {};
    uint32_t method = 0;
    if (const int code = MethodOf(site, tool, method))
        return code;
    const ToolParamsAccess params(site, tool);
    OutputChoice output = ChooseOutput(params, method);
    if (output.error)
        return output.error;
    FragmentChoice fragment = ChooseFragment(params);
    if (fragment.error)
        return fragment.error;
    // Here the margin comes from the tool's smoothing parameter as it stands, not divided by 10,
    // and the no-margin run flag turns it off. The result is clipped to the output in either case.
    const int margin =
        (params.Int(kKvRunFlagsParam) & kKvRunFlagNoMargin) ? 0 : params.Int(kKvSmoothingParam);
    *rect = RunRect(fragment.fragment.get(), output.output.get(), margin, true);
    return 0;
}

// Starts row writing for a tool that drives itself. The writer belongs to the caller until
// VXEndInsertProcessedRow deletes it; a null answer means the error is already recorded.
KVAPI_API KV_ROWWRITER *VXInitInsertProcessedRow(KV_SITE *site, KV_TOOL *tool, int *width, int direct) {
    if (!tool) {
        RunError(site, kKvErrNoSite, __LINE__);
        return nullptr;
    }
    uint32_t method = 0;
    if (MethodOf(site, tool, method))
        return nullptr;
    if ((method & kKvMethodKindMask) == 3) {
        RunError(site, kKvErrNoRows, __LINE__);
        return nullptr;
    }
    const ToolParamsAccess params(site, tool);
    OutputChoice output = ChooseOutput(params, method);
    if (output.error)
        return nullptr;
    WaPtr second;
    // The whole output is the area for kinds other than 0, which have neither fragment nor second
    // output here. Kind 0 replaces it below with the fragment's bound, clipped to the output.
    RECT rect{0, 0, output.output->GetW(), output.output->GetH()};
    FragmentPtr fragment;
    if ((method & kKvMethodKindMask) == 0) {
        OutputChoice secondChoice = ChooseSecondOutput(params, false);
        if (secondChoice.error)
            return nullptr;
        second = secondChoice.output;
        FragmentChoice choice = ChooseFragment(params);
        if (choice.error)
            return nullptr;
        fragment = std::move(choice.fragment);
        rect = RunRect(fragment.get(), output.output.get(), GetSmoothEdgeVal(fragment.get()) / 10, true);
    }
    int error = 0;
    std::unique_ptr<KV_ROWWRITER> writer =
        MakeRunWriter(params, output.output.get(), rect, fragment.get(), second.get(), direct != 0, error);
    if (!writer) {
        // A missing writer without a code of its own counts as out of memory, so the recorded
        // error is never 0.
        RunError(site, error ? error : kKvErrOutOfMemory, __LINE__, true);
        return nullptr;
    }
    // At least 1 even for an empty rectangle: left 10 and right 110 give 100, while left and right
    // both 40 give 1, so a row buffer sized by it is never empty.
    if (width)
        *width = std::max(1, static_cast<int>(rect.right - rect.left));
    return writer.release();
}

KVAPI_API int VXInsertProcessedRow(KV_SITE *site, KV_TOOL *, int y, const void *row, KV_ROWWRITER *writer) {
    if (!row || !writer) {
        RunError(site, kKvErrBadArgument, __LINE__);
        return kKvErrOutOfMemory;
    }
    if (!writer->Write(y, row)) {
        RunError(site, kKvErrOutOfMemory, __LINE__);
        return kKvErrOutOfMemory;
    }
    return 0;
}

// The writer must not be used after this call. Null is allowed, so a caller can end without
// testing whether the start succeeded.
KVAPI_API void VXEndInsertProcessedRow(KV_SITE *, KV_TOOL *, KV_ROWWRITER *writer) {
    delete writer;
}

KVAPI_API SmoothEdgeAccessor *VXGetSmoothEdgeData(KV_ROWWRITER *writer) {
    return writer ? writer->Edge() : nullptr;
}
}
