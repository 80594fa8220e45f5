#pragma once
// Which work areas serve a run as its unchanged source (-5) and mask source (-27), and whether an
// undo backup is made: a pure decision from the run's switches and the document's state.
#include <cstdint>

namespace kvapi::exec {

enum class SourceRole {
    None,
    Output,
    SecondOutput,
    CopyOfOutput, // page-sharing copies
    CopyOfSecondOutput,
    ImageBackup, // the document's backups; the new ones when a backup was made
    MaskBackup,
    CopyOfImageBackup, // of the backups as they were before a backup was made
    CopyOfMaskBackup,
    KeptSource, // the document's current source and mask source
    KeptMask,
    Input,     // -4
    MaskInput, // -26
};

enum class DocumentSource { None, Output, ImageBackup, Other };

struct SourceFacts {
    bool hasDocument = false;
    bool backupAllowed = false;
    bool backupFlag = false;
    uint32_t method = 0;
    bool hasInput = false;
    bool inPlace = false;
    bool separateSource = false;
    bool reuse = false;
    bool hasSecondOutput = false;
    bool hasMaskInput = false;            // -26 set
    bool secondOutputIsMaskInput = false; // the second output is -26 itself
    bool hasImageBackup = false;
    DocumentSource documentSource = DocumentSource::None;
};

struct SourcePlan {
    int error = 0;
    bool clearBackups = false;   // the host allows none: the document's backups go
    bool clearDocSource = false; // before anything else is decided
    bool makeBackup = false;     // after the copies are taken
    bool setDocSource = false;
    SourceRole source = SourceRole::None;
    SourceRole mask = SourceRole::None;
};

SourcePlan PlanSource(const SourceFacts &facts);

} // namespace kvapi::exec
