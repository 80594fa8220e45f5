#pragma once
// Stored pieces (blackwork and motifs) read from their project files without touching the open
// document or the application's state.
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QString>

#include <memory>

namespace lacewyn {

// The project at path; null, with the error shown through the document's UI, when the file cannot
// be opened or read.
std::unique_ptr<CLacewyn40Doc> ReadStoredPiece(const QString &path, DocumentUi &ui);

// The piece's composed grids and back stitches as stamping and blackwork take them.
PatternParts PiecePattern(const CLacewyn40Doc &piece);

} // namespace lacewyn
