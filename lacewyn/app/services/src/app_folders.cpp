/*
 * Settles where the program's files lie and finds single files in those places. BuildAppFolders
 * goes from the program path to the INI path, takes the program folder from that, and puts the
 * brand folder below the per-user one. The folders it fills in end in "/", which
 * ResolveProgramFile relies on when it joins folder and name without a separator.
 */
#include <lacewyn/services/app_folders.h>

#include <platform/folders/user_folders.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

namespace lacewyn {
namespace {

// mkpath also creates missing parents and succeeds when the folder already exists, so repeating
// the call does no harm.
void MakeFolder(const QString &folder) {
    if (!QDir().mkpath(folder))
        qWarning("cannot create the folder %s", qUtf8Printable(folder));
}

QString UserDataFolder(const QString &title) {
    const QString folder = platform::UserFolder(platform::UserFolderKind::Data, title);
    if (!folder.isEmpty())
        return folder + u'/';
    qWarning("no per-user data folder for %s", qUtf8Printable(title));
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + title + u'/';
}

} // namespace

// For "/opt/a.b/prog" the last slash is at 8 and the last dot at 6, so ".INI" is appended; for
// "/opt/a.b/prog.x" the dot at 13 is past 9 and the result is "/opt/a.b/prog.INI".
QString IniPathFor(const QString &programPath) {
    const int slash = programPath.lastIndexOf(u'/');
    const int dot = programPath.lastIndexOf(u'.');
    // A dot that starts the name (a hidden file) is no extension either.
    const bool hasExtension = dot > slash + 1;
    return (hasExtension ? programPath.left(dot) : programPath) + QStringLiteral(".INI");
}

AppFolders BuildAppFolders(const QString &programPath, const QString &title) {
    AppFolders folders;
    folders.ini = IniPathFor(programPath);
    const QFileInfo ini(folders.ini);
    // canonicalFilePath resolves symbolic links but is empty for a folder that does not exist; the
    // path then stays as given.
    const QString canonical = QFileInfo(ini.path()).canonicalFilePath();
    folders.program = (canonical.isEmpty() ? ini.path() : canonical) + u'/';
    folders.userData = UserDataFolder(title);
    folders.brand = folders.userData + QStringLiteral("DATA/");
    // Creates the per-user folder too, as the parent of DATA.
    MakeFolder(folders.brand);
    return folders;
}

QString ResolveProjectsFolder(const QString &option, const QString &defaultName) {
    QString folder = option;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' + defaultName;
    MakeFolder(folder);
    return folder;
}

QString ResolveProgramFile(const AppFolders &folders, const QString &name, bool forWrite) {
    if (forWrite)
        return folders.userData + name;
    // The per-user folder comes first, so a file there hides one of the same name beside the
    // program. The answer carries the spelling found on disk, and is empty when neither folder has
    // the file.
    for (const QString &folder : {folders.userData, folders.program}) {
        const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString &entry : entries)
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return folder + entry;
    }
    return {};
}

} // namespace lacewyn
