// The steps every kind of run shares: entry calls, abort permission and the document.
#include "run_context.h"

#include <platform/module/module.h>

using KvWA2000::WA;

namespace kvapi::exec {
namespace {

// Keeps the instance alive while its entry runs.
struct EntryReference {
    // VXDeleteTool gives back the reference taken here. Doing so in the destructor covers each way
    // out of the entry call.
    explicit EntryReference(RunContext &run) : run(run) { VXAddToolRef(run.site, run.tool); }
    ~EntryReference() { VXDeleteTool(run.site, run.tool); }
    RunContext &run;
};

} // namespace

// A missing entry counts as success. An existing one has its answer sent through VXDLLErrorCode
// even when it is 0.
int CallProcessEntry(RunContext &run, int which) {
    EntryReference hold(run);
    const auto entry = reinterpret_cast<KV_PROCESSENTRY>(run.Entry(which));
    return entry ? VXDLLErrorCode(run.site, run.tool, static_cast<int>(entry(run.site, run.tool))) : 0;
}

// Runs once for a row, so the entry must be known to exist before the call, and an answer of 0
// skips the error route.
int CallPreprocessRow(RunContext &run, int which, int y) {
    const auto entry = reinterpret_cast<KV_PREPROCESSROWENTRY>(run.Entry(which));
    const int answer = static_cast<int>(entry(run.site, run.tool, y));
    return answer ? VXDLLErrorCode(run.site, run.tool, answer) : 0;
}

// The entry's answer is dropped and errors are frozen, so ending a run can't replace the result or
// the error of the work before it.
void CallProcessEnd(RunContext &run, int entryOffset) {
    FrozenErrors frozen(run.site);
    CallProcessEntry(run, kKvEntryProcessEnd + entryOffset);
}

// Compares work areas by pointer, so an equal copy does not match. The document named by the tool
// is tried before the active window, and an empty document means that neither shows the output.
HostDocument DocumentOfOutput(const RunContext &run, WA *output) {
    if (!output)
        return {};
    if (HostDocument document = run.params.Document(kKvDocumentParam);
        document && document.ObjWA(kObjImage).get() == output)
        return document;
    HostDocument shown = HostDocument::OfWindow(run.site, ActiveImageWindow(run.site));
    if (shown && shown.ObjWA(kObjImage).get() == output)
        return shown;
    return {};
}

bool EscAllowed(RunContext &run) {
    if (run.escAllowed)
        return *run.escAllowed;
    FrozenErrors frozen(run.site);
    bool allowed = true;
    const uint32_t kind = run.method & kKvMethodKindMask;
    if (kind == 0 || kind == 1) {
        // A run that reads from the backup can't be aborted, whatever document it works on.
        // Otherwise a named document needs an image backup, and an output that belongs to no
        // document stays abortable.
        if (run.method & kKvMethodFromBackup) {
            allowed = false;
        } else if (WA *output = run.output.get()) {
            if (HostDocument document = run.params.Document(kKvDocumentParam);
                document && document.ObjWA(kObjImage).get() == output) {
                allowed = static_cast<bool>(document.ObjWA(kObjImageBackup));
            } else if (HostDocument shown = HostDocument::OfWindow(run.site, ActiveImageWindow(run.site));
                       shown && shown.ObjWA(kObjImage).get() == output) {
                allowed = true; // the window's document has a work area: it is the output
            }
        }
    }
    // Kept for the rest of the run, so a backup made or dropped later does not change the answer.
    run.escAllowed = allowed;
    return allowed;
}

std::string ProgressText(const RunContext &run) {
    // Only the low 16 bits of the id form the key: 0x00120034 looks up 0x0034.
    const void *key = KvToolKey(run.tool->toolId & 0xffff);
    auto module = static_cast<platform::Module>(VXGetRegToolModule(run.site, key, kKvKeyNumber));
    // Zeroed so that a tool without a loaded module gets an empty text.
    char text[256] = {};
    if (module)
        platform::LoadString(module, run.info.stringBase + 4, text, sizeof text);
    return text;
}

} // namespace kvapi::exec
