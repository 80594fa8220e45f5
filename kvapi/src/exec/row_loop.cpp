// Asking a tool for each row and pixel and writing the answers through the processed-row writer.
#include "row_writer.h"
#include "run_context.h"

#include <atomic>
#include <vector>

using KvWA2000::WA;

namespace kvapi::exec {
namespace {

// SetPoint for each pixel of a row, in order. Four calls per loop step: the calls cost far more
// than the loop around them, and fewer taken branches per pixel let them go faster. Out of line, the
// loop keeps its pointers in registers across the calls.
template <typename Value>
__attribute__((noinline)) void AskRow(KV_SETPOINTENTRY setPoint, Value *out, int left, int width) {
    int i = 0;
    // The bound i + 4 <= width keeps the step inside the row; the loop after it asks for the last
    // zero to three pixels.
    for (; i + 4 <= width; i += 4) {
        out[i] = static_cast<Value>(setPoint(left + i));
        out[i + 1] = static_cast<Value>(setPoint(left + i + 1));
        out[i + 2] = static_cast<Value>(setPoint(left + i + 2));
        out[i + 3] = static_cast<Value>(setPoint(left + i + 3));
    }
    for (; i < width; ++i)
        out[i] = static_cast<Value>(setPoint(left + i));
}

} // namespace

std::unique_ptr<KV_ROWWRITER> MakeRunWriter(const ToolParamsAccess &params, WA *output, const RECT &rect,
                                            FRAGMENT fragment, WA *secondOutput, bool direct, int &error) {
    // The settings carry raw pointers, so these two owners must live until Create has returned.
    FragmentPtr mask = params.Fragment(kKvMaskFragmentParam, false);
    FragmentPtr second = params.Fragment(kKvSecondFragmentParam, false);
    WriterSettings settings;
    settings.output = output;
    settings.selection = fragment;
    settings.rect = rect;
    settings.maskFragment = mask.get();
    settings.smoothing = params.Int(kKvSmoothingParam);
    settings.second = second.get();
    settings.direct = direct;
    settings.replace = params.Int(kKvReplaceParam) != 0;
    // The flag drops the second output altogether, so Create neither checks its size nor chooses a
    // routine that writes coverage.
    settings.coverage = (params.Int(kKvLayerFlagsParam) & kKvLayerFlagNoCoverage) ? nullptr : secondOutput;
    return KV_ROWWRITER::Create(settings, error);
}

// For each row the order is preprocess, pixel answers, write, row callback, then cancel and
// progress. A tool without a SetPoint entry gets no writer and no buffer, but its preprocess entry
// and the row callback still run. Answers 0 when all rows are done, else an error code or the
// preprocess entry's own nonzero answer.
int RowLoop(RunContext &run, const RECT &rect, FRAGMENT fragment, WA *secondOutput,
            std::optional<int> progress, int entryOffset, int *cancel, KV_ROWCALLBACK rowCallback) {
    KV_SITE *site = run.site;
    const auto setPoint = reinterpret_cast<KV_SETPOINTENTRY>(run.Entry(kKvEntrySetPoint + entryOffset));
    const int preprocess = kKvEntryPreprocessRow + entryOffset;
    const int width = std::max(0, static_cast<int>(rect.right - rect.left));
    std::unique_ptr<KV_ROWWRITER> writer;
    std::vector<uint64_t> buffer;
    // The writer derives its value size from the same output type with the same function, so the
    // two agree on how the buffer is laid out.
    const bool wide = run.output && ProcessedValueSize(run.output->GetType()) == 8;
    if (setPoint) {
        int error = 0;
        writer = MakeRunWriter(run.params, run.output.get(), rect, fragment, secondOutput, false, error);
        try {
            // At least one element, so that an empty rectangle still has a real buffer address.
            // The 64-bit elements give room and alignment for both value sizes.
            buffer.resize(std::max(width, 1));
        } catch (...) {
            error = kKvErrOutOfMemory;
        }
        if (!writer || error) {
            return RunError(site, error ? error : kKvErrOutOfMemory, __LINE__, true);
        }
    }
    auto *narrow = reinterpret_cast<uint32_t *>(buffer.data());
    bool aborted = false;
    for (int y = rect.top; y < rect.bottom && !aborted; ++y) {
        // A nonzero answer ends the run at once, before this row is written or counted.
        if (run.Entry(preprocess))
            if (const int answer = CallPreprocessRow(run, preprocess, y))
                return answer;
        if (setPoint) {
            if (wide)
                AskRow(setPoint, buffer.data(), rect.left, width);
            else
                AskRow(setPoint, narrow, rect.left, width);
            if (!writer->Write(y, buffer.data())) {
                return RunError(site, kKvErrOutOfMemory, __LINE__);
            }
        }
        if (rowCallback)
            rowCallback(site, run.tool);
        // The count lives in the run context and is not reset here, so it carries on over several
        // calls with the same context.
        ++run.rowCount;
        if (CancelRequested(cancel) && EscAllowed(run))
            aborted = true;
        if (progress && !aborted) {
            // With a known total, progress covers the whole run; otherwise just this rectangle.
            // Rows 10 to 60 at y = 35 then report 25 of 50.
            const bool overall = run.rowTotal > 0;
            const int position = overall ? run.rowCount : y - rect.top;
            const int range = overall ? run.rowTotal : rect.bottom - rect.top;
            // ProgressAbort stands first so that progress is still reported when the user may not
            // abort.
            if (ProgressAbort(site, *progress, position, range) && EscAllowed(run))
                aborted = true;
        }
    }
    // An abort noticed after the last row still counts as an abort, although every row was
    // written.
    if (!aborted)
        return 0;
    return RunError(site, kKvErrUserAbort, __LINE__);
}

} // namespace kvapi::exec
