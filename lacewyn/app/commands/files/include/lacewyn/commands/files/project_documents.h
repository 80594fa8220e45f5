#pragma once
// Opening and saving the program's project: the framework's document steps with what the
// program adds to them (the last project and the recent list in the profile, the workflow step
// and palettes of an opened chart).
#include <QString>

namespace platform {
class FileOps;
}

namespace lacewyn {

class CLacewyn40Doc;

inline constexpr int kUntitledStringId = 61443;

// Opens the ".cse" project at path into doc. Anything else is refused without an error text. A
// project that cannot be read leaves doc as it was (project, path, modified flag) and answers
// false with the reason in *error.
bool OpenProjectDocument(CLacewyn40Doc &doc, const QString &path, QString *error);

// Writes doc to path through the atomic writer, then remembers path as the last project and in
// the recent list and clears the modified flag. On failure answers false with the reason in
// *error: the previous file is untouched, no temporary is left and doc is unchanged.
bool SaveProjectDocument(CLacewyn40Doc &doc, const QString &path, QString *error, platform::FileOps &ops);

// Saves doc as path, which then names it; a failure is shown in the standard message box and
// leaves the document's path and modified flag as they were.
bool SaveDocumentUnder(CLacewyn40Doc &doc, const QString &path, platform::FileOps &ops);
bool SaveDocumentUnder(CLacewyn40Doc &doc, const QString &path);

// The name Save As proposes: the document's path, or its title cut before the first of
// "?#%;/\" followed by ".cse".
QString ProposedProjectName(const CLacewyn40Doc &doc);

} // namespace lacewyn
