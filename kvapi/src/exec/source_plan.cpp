/*
 * Turns the facts of a run into roles for its source and mask, without touching a work area or
 * document. PlanSource settles the backup switches first, because the helpers read makeBackup from
 * the plan they are given. It then leaves early for runs from the backup, runs without a source
 * and runs lacking input, and splits the rest by whether the input is the output. PrepareSource
 * carries out the finished plan.
 */
#include "source_plan.h"

#include <kvapi_exec.h>

namespace kvapi::exec {
namespace {

void Serve(SourcePlan &plan, SourceRole source, SourceRole mask) {
    plan.source = source;
    plan.mask = mask;
}

void ServeCopiesOfOutput(SourcePlan &plan, const SourceFacts &facts) {
    Serve(plan, SourceRole::CopyOfOutput,
          facts.hasSecondOutput ? SourceRole::CopyOfSecondOutput : SourceRole::None);
}

// The input is the output and the tool reads from a separate source.
void PlanInPlaceSeparate(SourcePlan &plan, const SourceFacts &facts) {
    const DocumentSource current = facts.documentSource;
    // A source that is the output itself can't be kept, as the run is about to overwrite it.
    const bool kept = facts.reuse && current != DocumentSource::None && current != DocumentSource::Output;
    if (!kept)
        plan.clearDocSource = true;
    // With no backup now and none to come, only a kept source or a fresh copy can hold the
    // unchanged pixels.
    if (!facts.hasImageBackup && !plan.makeBackup) {
        if (kept)
            Serve(plan, SourceRole::KeptSource, SourceRole::KeptMask);
        else
            ServeCopiesOfOutput(plan, facts);
        return;
    }
    if (facts.reuse) {
        // The kept source is the very backup that the new one will replace, so it is copied first.
        // With reuse, an image backup as current source and makeBackup set, the roles become the
        // two backup copies.
        if (kept && current == DocumentSource::ImageBackup && plan.makeBackup)
            Serve(plan, SourceRole::CopyOfImageBackup, SourceRole::CopyOfMaskBackup);
        else if (kept)
            Serve(plan, SourceRole::KeptSource, SourceRole::KeptMask);
    } else if (!plan.makeBackup) {
        // The existing backup may be older than the output, so it can't stand for the state before
        // this run.
        ServeCopiesOfOutput(plan, facts);
    }
    // Reached with no role when a new backup is coming or when reuse found nothing to keep; the
    // document's backup then serves.
    if (plan.source == SourceRole::None)
        Serve(plan, SourceRole::ImageBackup, SourceRole::MaskBackup);
}

void PlanSeparateOutput(SourcePlan &plan, const SourceFacts &facts) {
    // Writing the second output would change the mask while it is being read.
    if (facts.hasSecondOutput && facts.secondOutputIsMaskInput) {
        plan.error = kKvErrNoInput;
        return;
    }
    if (facts.reuse && facts.documentSource == DocumentSource::Output && facts.separateSource)
        ServeCopiesOfOutput(plan, facts);
    else if (facts.reuse && facts.documentSource != DocumentSource::None)
        Serve(plan, SourceRole::KeptSource, SourceRole::KeptMask);
    else
        Serve(plan, SourceRole::Input, facts.hasMaskInput ? SourceRole::MaskInput : SourceRole::None);
}

} // namespace

SourcePlan PlanSource(const SourceFacts &facts) {
    SourcePlan plan;
    plan.clearBackups = facts.hasDocument && !facts.backupAllowed;
    plan.makeBackup = facts.hasDocument && facts.backupAllowed && facts.backupFlag;
    // Backups about to be cleared count as gone: with one present but backups not allowed, a run
    // from the backup ends in an error.
    const bool hasImageBackup = facts.hasImageBackup && !plan.clearBackups;
    if (facts.method & kKvMethodFromBackup) {
        // A new backup would replace the one this run is meant to read.
        plan.makeBackup = false;
        if (!hasImageBackup) {
            plan.error = kKvErrNeedsBackupNamed;
            return plan;
        }
        plan.setDocSource = true;
        Serve(plan, SourceRole::ImageBackup, SourceRole::MaskBackup);
        return plan;
    }
    // makeBackup stays as it was set, so a run without a source can still be undone.
    if (facts.method & kKvMethodNoSource) {
        plan.clearDocSource = true;
        return plan;
    }
    if (!facts.hasInput || (facts.hasSecondOutput && !facts.hasMaskInput)) {
        plan.error = kKvErrNoInput;
        plan.makeBackup = false;
        return plan;
    }
    SourceFacts adjusted = facts;
    adjusted.hasImageBackup = hasImageBackup;
    if (facts.inPlace && facts.separateSource)
        PlanInPlaceSeparate(plan, adjusted);
    else if (facts.inPlace)
        plan.makeBackup ? Serve(plan, SourceRole::ImageBackup, SourceRole::MaskBackup)
                        : Serve(plan, SourceRole::Output,
                                facts.hasSecondOutput ? SourceRole::SecondOutput : SourceRole::None);
    else
        PlanSeparateOutput(plan, adjusted);
    if (plan.error)
        plan.makeBackup = false;
    else
        plan.setDocSource = true;
    return plan;
}

} // namespace kvapi::exec
