/*
 * Works out the folders where pieces of a library live and whether a path lies inside the writable
 * one. Pieces are saved under the user data folder and looked for there first, then in the program
 * folder.
 */
#include <lacewyn/commands/clipboard/piece_library.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/clipboard/clipboard_command_ids.h>

#include <QDir>
#include <QFileInfo>

namespace lacewyn {

using namespace clipboard_commands;

namespace {

// An empty folder stays empty; adding a slash would turn it into the file system root.
QString WithSlash(const QString &folder) {
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString PieceLibraryFolder(PieceLibrary library) {
    QString name =
        App().LoadString(library == PieceLibrary::Blackwork ? IDS_BLACKWORKS_FOLDER : IDS_MOTIFS_FOLDER);
    if (name.isEmpty())
        name = library == PieceLibrary::Blackwork ? QStringLiteral("Blackworks") : QStringLiteral("Motifs");
    return name + u'/';
}

QString PieceLibraryWriteRoot(PieceLibrary library) {
    const QString data = App().Folders().userData;
    return data.isEmpty() ? QString() : WithSlash(data) + PieceLibraryFolder(library);
}

QStringList PieceLibraryReadRoots(PieceLibrary library) {
    QStringList roots;
    for (const QString &base : {App().Folders().userData, App().Folders().program})
        if (!base.isEmpty() && !roots.contains(WithSlash(base) + PieceLibraryFolder(library)))
            roots << WithSlash(base) + PieceLibraryFolder(library);
    return roots;
}

bool IsInsidePieceLibrary(PieceLibrary library, const QString &path) {
    const QString root = PieceLibraryWriteRoot(library);
    if (root.isEmpty() || path.isEmpty())
        return false;
    // For root /u/Motifs/ the path /u/Motifs/a/b.cse gives "a/b.cse" and passes, while /u/c.cse
    // gives "../c.cse" and fails. A path on another Windows drive stays absolute, which the last
    // test catches.
    const QString relative = QDir(root).relativeFilePath(QFileInfo(path).absoluteFilePath());
    return !relative.isEmpty() && relative != QStringLiteral(".") &&
           !relative.startsWith(QStringLiteral("../")) && relative != QStringLiteral("..") &&
           !QFileInfo(relative).isAbsolute();
}

} // namespace lacewyn
