/*
 * Registers the project file type with the user's desktop by writing a MIME package, an icon and a
 * desktop entry into the data folder. RegisterShellFileType() leads: it stops if an installed
 * entry exists, has the files written, and runs the database tools only for what changed. The
 * files come from embedded resources, and the desktop entry is adjusted to the program's path.
 * Repeated runs with the same path write nothing and start no tool.
 */
#include <lacewyn/startup/shell_file_type.h>

#include <platform/atomicfile/atomic_file.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace lacewyn {
namespace {

QByteArray Resource(const QString &name) {
    QFile file(QStringLiteral(":/desktop/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Exec key's quoting: a quoted argument escapes ", `, $ and \ with a backslash, and the
// key's value then escapes each backslash again; "%" is doubled so it is no field code.
QByteArray ExecArgument(const QString &path) {
    // One of these characters anywhere in the path makes the whole argument quoted. A percent sign
    // is not among them, as doubling it is enough.
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (QChar c : path)
        quote = quote || reserved.contains(c);
    QString text = path;
    text.replace(u'%', QStringLiteral("%%"));
    if (quote) {
        QString escaped;
        for (QChar c : text) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                escaped += u'\\';
            escaped += c;
        }
        text = u'"' + escaped + u'"';
    }
    // Must come last, so that it also doubles the backslashes added while quoting: /a b/$x becomes
    // "/a b/\$x" and then "/a b/\\$x".
    text.replace(u'\\', QStringLiteral("\\\\"));
    return text.toUtf8();
}

// A plain string value: only the backslash needs its escape.
QByteArray StringValue(const QString &text) {
    QString value = text;
    value.replace(u'\\', QStringLiteral("\\\\"));
    return value.toUtf8();
}

// True only when the file was written; unchanged contents and a failure both give false, so no
// tool is run for either.
bool WriteIfChanged(const QString &path, const QByteArray &contents) {
    QFile current(path);
    // A missing file fails to open and so counts as changed.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == contents)
        return false;
    if (!QDir().mkpath(QFileInfo(path).path())) {
        qWarning("could not make the folder of %s", qUtf8Printable(path));
        return false;
    }
    std::string error;
    // The file is replaced as a whole, so a desktop reading it meanwhile sees the old contents or
    // the new, not a part.
    if (!platform::WriteFileAtomically(
            path.toStdString(), std::string_view(contents.constData(), static_cast<size_t>(contents.size())),
            "~vx", platform::CommitMode::Replace, &error)) {
        qWarning("could not write %s: %s", qUtf8Printable(path), error.c_str());
        return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> UserDesktopEntry(const QString &programPath) {
    // A line break in the path would end the key's line and turn the rest into a line of its own.
    if (programPath.contains(u'\n') || programPath.contains(u'\r'))
        return std::nullopt;
    QByteArray entry = Resource(QString::fromLatin1(kDesktopEntryName));
    // The newlines in the pattern pin it to a complete line, and the replacement puts them back.
    // The path is escaped, but the %f after it must stay a field code.
    entry.replace("\nExec=lacewyn %f\n", "\nExec=" + ExecArgument(programPath) + " %f\n");
    entry.replace("\nTryExec=lacewyn\n", "\nTryExec=" + StringValue(programPath) + '\n');
    return entry;
}

bool InstalledWithDesktopEntry(const QString &programPath) {
    // Goes two folders up from the program's folder: /usr/lib/lacewyn/lacewyn leads to
    // /usr/share/applications.
    const QDir prefix(QFileInfo(programPath).absolutePath() + QStringLiteral("/../.."));
    return QFileInfo::exists(prefix.filePath(QStringLiteral("share/applications/")) +
                             QString::fromLatin1(kDesktopEntryName));
}

ShellFileTypeChanges WriteUserFileType(const QString &programPath, const QString &dataFolder) {
    ShellFileTypeChanges changes;
    const auto entry = UserDesktopEntry(programPath);
    // The entry is made before anything is written, so an unusable path leaves all three files
    // untouched.
    if (!entry) {
        qWarning("the program's path cannot be named in a desktop entry");
        return changes;
    }
    const QDir data(dataFolder);
    changes.mimePackage = WriteIfChanged(data.filePath(QStringLiteral("mime/packages/") + kMimePackageName),
                                         Resource(QString::fromLatin1(kMimePackageName)));
    changes.icon = WriteIfChanged(data.filePath(QStringLiteral("icons/hicolor/scalable/apps/") + kIconName),
                                  Resource(QString::fromLatin1(kIconName)));
    changes.desktopEntry =
        WriteIfChanged(data.filePath(QStringLiteral("applications/") + kDesktopEntryName), *entry);
    return changes;
}

void RegisterShellFileType(const QString &programPath, const QString &dataFolder,
                           const DesktopToolRunner &run) {
    // An installed entry already covers this program, so no copy is made for the user.
    if (dataFolder.isEmpty() || InstalledWithDesktopEntry(programPath))
        return;
    const ShellFileTypeChanges changes = WriteUserFileType(programPath, dataFolder);
    const QDir data(dataFolder);
    // The tools scan the folders, so they can run only after the files are in place.
    if (changes.mimePackage)
        run(QStringLiteral("update-mime-database"), {data.filePath(QStringLiteral("mime"))});
    if (changes.desktopEntry)
        run(QStringLiteral("update-desktop-database"), {data.filePath(QStringLiteral("applications"))});
}

void RunDesktopTool(const QString &tool, const QStringList &arguments) {
    const QString path = QStandardPaths::findExecutable(tool);
    // A desktop without the tool is no error; the files stay written.
    if (path.isEmpty())
        return;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Detached, so start-up does not wait for the tool, and its output goes to the null device.
    process.startDetached();
}

} // namespace lacewyn
