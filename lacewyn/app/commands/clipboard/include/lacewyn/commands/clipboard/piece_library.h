#pragma once
// The library of stored pieces: blackworks and motifs, each a folder of categories holding
// project files. New pieces go under the per-user data folder (the program's folder is
// read-only once installed); choosers read that root first, then the program's.
#include <QString>
#include <QStringList>

namespace lacewyn {

enum class PieceLibrary { Blackwork, Motif };

// "Blackworks/" or "Motifs/", from the string table.
QString PieceLibraryFolder(PieceLibrary library);
// The root new pieces are written under, ending in "/".
QString PieceLibraryWriteRoot(PieceLibrary library);
// The roots a chooser lists, in the order it reads them: the per-user one, then the program's.
QStringList PieceLibraryReadRoots(PieceLibrary library);
// Whether path names a file inside the write root (never the root itself, never outside it by
// "..").
bool IsInsidePieceLibrary(PieceLibrary library, const QString &path);

} // namespace lacewyn
