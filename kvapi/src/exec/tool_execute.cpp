// Running a tool instance on the work areas and fragment its parameters name.
#include "run_context.h"

#include <kvapi_run_notice.h>

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <atomic>

using KvWA2000::WA;
using namespace kvapi::exec;

KvRunNoticeEvent::~KvRunNoticeEvent() = default;

namespace {

// The host's answer to the notice; 0 without a window or an application.
intptr_t SendRunNotice(KV_SITE *site, KV_TOOL *tool, int backupFlag, int mode) {
    QWidget *window = MainWindow(site);
    if (!window || !QCoreApplication::instance())
        return 0;
    // Runs off the window's thread (the preview) pass a per-row callback and send nothing.
    Q_ASSERT(QThread::currentThread() == window->thread());
    // Without assertions an off-thread call still ends here with 0, and the run goes on as if the
    // host had not answered.
    if (QThread::currentThread() != window->thread())
        return 0;
    KvRunNoticeEvent notice({tool, backupFlag, mode});
    // sendEvent returns after the window has handled the event, so the answer can be read from the
    // local object at once.
    QCoreApplication::sendEvent(window, &notice);
    return notice.answer;
}

// Either entry is enough; a tool with neither does its whole work in ProcessBegin.
bool HasRowEntries(const RunContext &run) {
    return run.Entry(kKvEntryPreprocessRow) || run.Entry(kKvEntrySetPoint);
}

// An empty result means no progress is shown, and then nothing must be closed. A handle has to be
// closed by the caller.
std::optional<int> OpenRunProgress(RunContext &run) {
    if (run.params.Int(kKvNoProgressParam))
        return std::nullopt;
    return OpenProgress(run.site, ProgressText(run).c_str());
}

// Drops only the bits in the mask and keeps the rest: flags 1101 with mask 0101 become 1000.
void ClearRunFlags(RunContext &run) {
    if (run.method & kKvMethodClearRunFlags)
        run.params.SetInt(kKvRunFlagsParam, run.params.Int(kKvRunFlagsParam) & ~kKvRunFlagsClearedByMethod);
}

// Source and backup are ready before ProcessBegin, so the tool can already read -5 and change the
// output there. An early return needs no cleanup here, since VXToolExecute calls ProcessEnd and
// undoes a failed run.
int RunSelection(RunContext &run) {
    OutputChoice output = ChooseOutput(run.params, run.method);
    if (output.error)
        return output.error;
    run.output = output.output;
    OutputChoice second = ChooseSecondOutput(run.params, false);
    if (second.error)
        return second.error;
    run.secondOutput = second.output;
    run.document = DocumentOfOutput(run, run.output.get());
    if (const int code = PrepareSource(run, run.output.get(), run.secondOutput.get()))
        return code;
    ClearRunFlags(run);
    if (const int answer = CallProcessEntry(run, kKvEntryProcessBegin))
        return answer;
    if (run.rowCallback)
        run.rowCallback(run.site, run.tool);
    // A cancel at this point answers 0, not an error, so what ProcessBegin did is not undone.
    if (CancelRequested(run.cancel) || !HasRowEntries(run))
        return 0;
    // Chosen after ProcessBegin, so a fragment that the tool sets there is the one used.
    FragmentChoice fragment = ChooseFragment(run.params);
    if (fragment.error)
        return fragment.error;
    const RECT rect = RunRect(fragment.fragment.get(), run.output.get(),
                              GetSmoothEdgeVal(fragment.fragment.get()) / 10, true);
    const std::optional<int> progress = OpenRunProgress(run);
    // Zero totals make progress follow the rectangle of this row loop.
    run.rowTotal = run.rowCount = 0;
    const int result = RowLoop(run, rect, fragment.fragment.get(), run.secondOutput.get(), progress, 0,
                               run.cancel, run.rowCallback);
    // Closed whatever the result, so a failed or aborted loop leaves no progress open.
    if (progress)
        CloseProgress(run.site, *progress);
    return result;
}

// Works on the whole output with no fragment, second output, cancel flag or row callback. All run
// flags are set to 0 before ProcessBegin, not just the masked ones.
int RunSingleArea(RunContext &run) {
    OutputChoice output = ChooseOutput(run.params, run.method);
    if (output.error)
        return output.error;
    run.output = output.output;
    run.document = DocumentOfOutput(run, run.output.get());
    if (const int code = PrepareSource(run, run.output.get(), nullptr))
        return code;
    run.params.SetInt(kKvRunFlagsParam, 0);
    if (const int answer = CallProcessEntry(run, kKvEntryProcessBegin))
        return answer;
    if (!HasRowEntries(run))
        return 0;
    const std::optional<int> progress = OpenRunProgress(run);
    run.rowTotal = run.rowCount = 0;
    const RECT whole{0, 0, run.output->GetW(), run.output->GetH()};
    const int result = RowLoop(run, whole, nullptr, nullptr, progress, 0, nullptr, nullptr);
    if (progress)
        CloseProgress(run.site, *progress);
    return result;
}

bool IsSingleArea(const RunContext &run) {
    if (run.method & kKvMethodSingleArea)
        return true;
    // A new type of 0 counts as not given, and the input's type is used instead. If neither gives
    // a type, the answer is false and the run goes over layers.
    int type = run.params.Has(kKvNewTypeParam) ? run.params.Int(kKvNewTypeParam) : 0;
    if (!type)
        if (WaPtr input = run.params.WorkArea(kKvInputParam))
            type = input->GetType();
    return type && (run.info.capsFlags[TypeIndex(type)] & kKvMethodSingleArea);
}

void SetRunSwitches(RunContext &run, int mode) {
    run.mode = mode;
    // Modes 0 and 1 both ask for a separate source, but only 1 reuses the document's. Mode 2, for
    // example, gets a separate source only when the method asks for it.
    run.separateSource = mode == 0 || mode == 1 || (run.method & kKvMethodSeparateSource);
    run.reuse = mode == 1;
}

} // namespace

extern "C" {

// Runs the tool by its method and answers 0 or an error code. The steps build on each other: the
// tool info gives the method, the method and mode give the switches, and these steer source,
// backup and rows. ProcessEnd follows even when ProcessBegin failed, so a tool can free there what
// it set up.
KVAPI_API int VXToolExecute(KV_SITE *site, KV_TOOL *tool, int backupFlag, int mode, int *cancel,
                            KV_ROWCALLBACK rowCallback) {
    if (!tool) {
        VXErrorCode(site, kKvErrBadArgument, "Toolinst", __LINE__, 0);
        return kKvErrBadArgument;
    }
    // A non-zero answer from the host replaces the run, and nothing of the tool has been called by
    // then.
    if (!rowCallback)
        if (const intptr_t answer = SendRunNotice(site, tool, backupFlag, mode))
            return static_cast<int>(answer);
    RunContext run(site, tool);
    run.backupFlag = backupFlag != 0;
    run.cancel = cancel;
    run.rowCallback = rowCallback;
    if (!VXGetToolInfo(site, tool, &run.info)) {
        return RunError(site, kKvErrBadArgument, __LINE__, true);
    }
    const MethodChoice method = ChooseMethod(site, tool, run.info);
    if (method.error)
        return method.error;
    run.method = method.method;
    SetRunSwitches(run, mode);
    // A tool without this parameter counts as acceptable; only a stored 0 refuses.
    if (run.params.Has(kKvAcceptableParam) && run.params.Int(kKvAcceptableParam) == 0)
        return VXDLLErrorCode(site, tool, kKvErrNotAcceptable);
    int result = 0;
    bool undoable = false;
    // Tested before the kind, so the flag wins whatever the kind bits say.
    if (run.method & kKvMethodWholeDocument) {
        result = RunWholeDocument(run);
        CallProcessEnd(run, 0);
    } else {
        switch (run.method & kKvMethodKindMask) {
        case 0:
            result = RunSelection(run);
            undoable = true;
            break;
        case 1:
            // Only the single-area form is undone below; a run over layers is not.
            undoable = IsSingleArea(run);
            result = undoable ? RunSingleArea(run) : RunLayers(run);
            break;
        case 3:
            result = CallProcessEntry(run, kKvEntryProcessBegin);
            break;
        case 4:
        case 5:
            // Leaves at once, without ProcessEnd, as no entry has been called.
            return RunError(site, kKvErrMethod, __LINE__);
        default:
            break;
        }
        if (const uint32_t kind = run.method & kKvMethodKindMask; kind == 0 || kind == 1 || kind == 3)
            CallProcessEnd(run, 0);
    }
    // Keeps the run's own error in place while undoing and clearing.
    FrozenErrors frozen(site);
    // Needs a failure, a backup made by this run and a document. A failed run with backupFlag 0
    // therefore leaves the output as far as it got.
    if (result && undoable && run.backupMade && run.document)
        run.document.Undo();
    // Ends the tool's hold on the source areas, which would otherwise last until its next run.
    run.params.SetWorkArea(kKvSourceParam, nullptr);
    run.params.SetWorkArea(kKvMaskSourceParam, nullptr);
    return result;
}

KVAPI_API int VXIsEscAllowed(KV_SITE *site, KV_TOOL *tool) {
    if (!tool)
        return 0;
    FrozenErrors frozen(site);
    RunContext run(site, tool);
    if (!VXGetToolInfo(site, tool, &run.info))
        return 0;
    const MethodChoice method = ChooseMethod(site, tool, run.info);
    // With no method to judge by, aborting is allowed.
    if (method.error)
        return 1;
    run.method = method.method;
    const uint32_t kind = run.method & kKvMethodKindMask;
    // Kind 1 reads -1 directly, because ChooseOutput would make and store a new work area just to
    // answer a question.
    if (kind == 0)
        run.output = ChooseOutput(run.params, run.method).output;
    else if (kind == 1)
        run.output = run.params.WorkArea(kKvOutputParam);
    return EscAllowed(run) ? 1 : 0;
}
}
