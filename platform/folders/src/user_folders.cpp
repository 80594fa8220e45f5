/*
 * Joins the checked folder name to Qt's generic per-user location, creates the folder and answers
 * it only when it can be written.
 */
#include <platform/folders/user_folders.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString UserFolder(UserFolderKind kind, const QString &name) {
    // Refusing these keeps the result a direct child of base; ".." would otherwise be cleaned to
    // base's parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/'))
        return {};
    const QString base =
        QStandardPaths::writableLocation(kind == UserFolderKind::Data ? QStandardPaths::GenericDataLocation
                                                                      : QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(base + u'/' + name);
    if (!QDir().mkpath(folder))
        return {};
    // mkpath also succeeds on a folder that already exists, even a read-only one, so writing is
    // checked apart.
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() ? folder : QString();
}

QString UserPluginFolder() {
    const QString data = UserDataFolder();
    return data.isEmpty() ? QString() : data + QStringLiteral("/plugins");
}

} // namespace platform
