// Carrying out a source plan on the document and the tool's parameters.
#include "run_context.h"
#include "source_plan.h"

using KvWA2000::WA;

namespace kvapi::exec {
namespace {

// Any exception from the copy becomes null, which PrepareSource reports as out of memory.
WaPtr PageSharingCopy(WA *wa) {
    if (!wa)
        return nullptr;
    try {
        return Adopt(new WA(*wa, true));
    } catch (...) {
        return nullptr;
    }
}

// The two outputs are plain pointers that the caller must keep alive. The others hold references,
// so they survive changes to the document's source and backups.
struct Candidates {
    WA *output;
    WA *secondOutput;
    WaPtr input;
    WaPtr maskInput;
    WaPtr kept;
    WaPtr keptMask;
};

bool IsCopy(SourceRole role) {
    return role == SourceRole::CopyOfOutput || role == SourceRole::CopyOfSecondOutput ||
           role == SourceRole::CopyOfImageBackup || role == SourceRole::CopyOfMaskBackup;
}

// Copies are taken before a backup is made; backups are read after.
WaPtr Resolve(SourceRole role, const Candidates &c, const HostDocument &document) {
    // Backup roles read the document at the moment of the call, so the same role gives the old
    // backup before UpdateBackup and the new one after it.
    switch (role) {
    case SourceRole::Output:
        return c.output;
    case SourceRole::SecondOutput:
        return c.secondOutput;
    case SourceRole::CopyOfOutput:
        return PageSharingCopy(c.output);
    case SourceRole::CopyOfSecondOutput:
        return PageSharingCopy(c.secondOutput);
    case SourceRole::ImageBackup:
        return document ? document.ObjWA(kObjImageBackup) : nullptr;
    case SourceRole::MaskBackup:
        return document ? document.ObjWA(kObjMaskBackup) : nullptr;
    case SourceRole::CopyOfImageBackup:
        return document ? PageSharingCopy(document.ObjWA(kObjImageBackup).get()) : nullptr;
    case SourceRole::CopyOfMaskBackup:
        return document ? PageSharingCopy(document.ObjWA(kObjMaskBackup).get()) : nullptr;
    case SourceRole::KeptSource:
        return c.kept;
    case SourceRole::KeptMask:
        return c.keptMask;
    case SourceRole::Input:
        return c.input;
    case SourceRole::MaskInput:
        return c.maskInput;
    case SourceRole::None:
        break;
    }
    return nullptr;
}

// The output is tested before the backup. A missing image backup never matches, because a null
// current source has already been answered.
DocumentSource Classify(WA *current, WA *output, WA *imageBackup) {
    if (!current)
        return DocumentSource::None;
    if (current == output)
        return DocumentSource::Output;
    return current == imageBackup ? DocumentSource::ImageBackup : DocumentSource::Other;
}

} // namespace

// The order matters: gather the facts, plan, clear, copy, back up, read the backups, then publish
// the result to the document and the tool. Moving the copies after the backup would copy the new
// state instead of the old.
int PrepareSource(RunContext &run, WA *output, WA *secondOutput, WA *input, WA *maskInput) {
    const ToolParamsAccess &params = run.params;
    HostDocument &document = run.document;
    Candidates c{output,
                 secondOutput,
                 input ? WaPtr(input) : params.WorkArea(kKvInputParam),
                 maskInput ? WaPtr(maskInput) : params.WorkArea(kKvCoverageFallbackParam),
                 nullptr,
                 nullptr};
    SourceFacts facts;
    facts.hasDocument = static_cast<bool>(document);
    facts.backupAllowed = BackupCreatingAllowed(run.site);
    facts.backupFlag = run.backupFlag;
    facts.method = run.method;
    facts.hasInput = static_cast<bool>(c.input);
    // In place means the same object, not equal content.
    facts.inPlace = c.input.get() == output;
    facts.separateSource = run.separateSource;
    facts.reuse = run.reuse;
    facts.hasSecondOutput = secondOutput != nullptr;
    facts.hasMaskInput = static_cast<bool>(c.maskInput);
    facts.secondOutputIsMaskInput = secondOutput && secondOutput == c.maskInput.get();
    if (document) {
        const WaPtr imageBackup = document.ObjWA(kObjImageBackup);
        facts.hasImageBackup = static_cast<bool>(imageBackup);
        // Read before the plan may clear the document's source, so that a reused source is still
        // at hand.
        c.kept = document.SourceWA(&c.keptMask);
        facts.documentSource = Classify(c.kept.get(), output, imageBackup.get());
    }
    const SourcePlan plan = PlanSource(facts);
    // Done before the error test, so backups the host does not allow go even when the plan fails.
    if (plan.clearBackups) {
        document.SetObjWA(nullptr, kObjImageBackup);
        document.SetObjWA(nullptr, kObjMaskBackup);
    }
    if (plan.error) {
        // The tool's name has to be in the error string before the error that uses it is recorded.
        if (plan.error == kKvErrNeedsBackupNamed)
            VXSetErrorString(run.site, 0, ToolDisplayName(run.site, run.tool).c_str());
        return RunError(run.site, plan.error, __LINE__);
    }
    if (plan.clearDocSource && document)
        document.SetSource(nullptr, nullptr);
    // Only copy roles are resolved here; the others stay null until the backup is settled.
    WaPtr source = IsCopy(plan.source) ? Resolve(plan.source, c, document) : nullptr;
    WaPtr mask = IsCopy(plan.mask) ? Resolve(plan.mask, c, document) : nullptr;
    // Leaving now means that no new backup has been made for a run that can't start.
    if ((IsCopy(plan.source) && !source) || (IsCopy(plan.mask) && !mask)) {
        return RunError(run.site, kKvErrOutOfMemory, __LINE__);
    }
    if (plan.makeBackup) {
        const std::string action = ToolDisplayName(run.site, run.tool).substr(0, 260);
        if (!document.UpdateBackup(action.c_str())) {
            return RunError(run.site, kKvErrOutOfMemory, __LINE__);
        }
        // Tells VXToolExecute that a failed run may be undone. Without it, Undo could take back an
        // earlier step instead of this run.
        run.backupMade = true;
    }
    // ImageBackup and MaskBackup must be read after UpdateBackup to give the new backups.
    if (!IsCopy(plan.source))
        source = Resolve(plan.source, c, document);
    if (!IsCopy(plan.mask))
        mask = Resolve(plan.mask, c, document);
    if (plan.setDocSource && document)
        document.SetSource(source.get(), mask.get());
    // Both parameters are set even when null, so areas left from an earlier run are not read by
    // this one. VXToolExecute clears them when the run is over.
    params.SetWorkArea(kKvSourceParam, source.get());
    params.SetWorkArea(kKvMaskSourceParam, mask.get());
    return 0;
}

} // namespace kvapi::exec
