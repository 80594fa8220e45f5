#pragma once
// The state of one run of a tool: its switches, what it works on, and its own row counters, so
// nested runs and the preview's worker never disturb each other.
#include "row_writer.h"
#include "run_choice.h"

#include <atomic>
#include <optional>

namespace kvapi::exec {

struct RunContext {
    RunContext(KV_SITE *site, KV_TOOL *tool) : site(site), tool(tool), params(site, tool) {}

    KV_SITE *site;
    KV_TOOL *tool;
    ToolParamsAccess params;
    KV_REGTOOLINFO info{};
    uint32_t method = 0;
    int mode = 0;
    bool backupFlag = false;
    bool separateSource = false;
    bool reuse = false;
    int *cancel = nullptr;
    KV_ROWCALLBACK rowCallback = nullptr;

    WaPtr output;
    WaPtr secondOutput;
    HostDocument document; // of the output, when there is one
    bool backupMade = false;

    // Rows over several layers: a total of 0 means progress by the row loop's own rectangle.
    int rowTotal = 0;
    int rowCount = 0;
    // Decided at the first abort request.
    std::optional<bool> escAllowed;

    KV_TOOLENTRY Entry(int which) const { return tool->entries[which]; }
};

// Freezes the site's errors for its lifetime.
struct FrozenErrors {
    explicit FrozenErrors(KV_SITE *site) : site(site) { VXFreezeError(site); }
    ~FrozenErrors() { VXUnfreezeError(site); }
    FrozenErrors(const FrozenErrors &) = delete;
    FrozenErrors &operator=(const FrozenErrors &) = delete;
    KV_SITE *site;
};

// The cancel flag, which the preview sets from another thread.
inline bool CancelRequested(const int *cancel) {
    return cancel && std::atomic_ref<const int>(*cancel).load(std::memory_order_relaxed) != 0;
}

// Calls a tool's entry with the instance referenced; the answer goes the tool-answer route.
int CallProcessEntry(RunContext &run, int which);
int CallPreprocessRow(RunContext &run, int which, int y);
// ProcessEnd (or the mask form) with errors frozen.
void CallProcessEnd(RunContext &run, int entryOffset);

// Whether the run may be aborted now (errors frozen while deciding).
bool EscAllowed(RunContext &run);

// The document whose image is the output: -21 when its image is the output, else the active
// image window's when that shows it.
HostDocument DocumentOfOutput(const RunContext &run, KvWA2000::WA *output);

// Source and backup preparation; answers 0 or the recorded error code. The input and mask input
// are -4 and -26 unless given.
int PrepareSource(RunContext &run, KvWA2000::WA *output, KvWA2000::WA *secondOutput,
                  KvWA2000::WA *input = nullptr, KvWA2000::WA *maskInput = nullptr);

// The row loop over rect; fragment and second output may be null; progress is a handle when
// the host shows progress. entryOffset 0 runs the plain entries, 4 the mask forms.
int RowLoop(RunContext &run, const RECT &rect, FRAGMENT fragment, KvWA2000::WA *secondOutput,
            std::optional<int> progress, int entryOffset, int *cancel, KV_ROWCALLBACK rowCallback);

// The processed-row writer of a run or a self-driving tool: -13, -15, -3 and -28 from the tool,
// the second output as coverage unless bit 0 of parameter 59 is set.
std::unique_ptr<KV_ROWWRITER> MakeRunWriter(const ToolParamsAccess &params, KvWA2000::WA *output,
                                            const RECT &rect, FRAGMENT fragment, KvWA2000::WA *secondOutput,
                                            bool direct, int &error);

// The progress text of the tool's library, string base + 4.
std::string ProgressText(const RunContext &run);

// Layer run and whole-document run.
int RunLayers(RunContext &run);
int RunWholeDocument(RunContext &run);

} // namespace kvapi::exec
