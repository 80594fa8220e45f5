#pragma once
// The project file type and the program's entry in the desktop's application menu. An install
// (a package or `cmake --install`) puts them into its own share folder; a program run from a
// user's folder writes them into the user's data folder at every start instead.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lacewyn {

// The names the desktop knows the program and its project type by.
inline constexpr char kDesktopEntryName[] = "com.korvane.Lacewyn.desktop";
inline constexpr char kMimePackageName[] = "com.korvane.Lacewyn.xml";
inline constexpr char kIconName[] = "com.korvane.Lacewyn.svg";

// The desktop entry that starts the program at programPath, quoted for the entry's Exec key;
// none when the path cannot be written there (a line break in it).
std::optional<QByteArray> UserDesktopEntry(const QString &programPath);

// True when the program was installed with its desktop entry: <prefix>/share/applications
// holds it for a program at <prefix>/lib/lacewyn/lacewyn.
bool InstalledWithDesktopEntry(const QString &programPath);

// What a registration changed in the user's data folder.
struct ShellFileTypeChanges {
    bool desktopEntry = false;
    bool mimePackage = false;
    bool icon = false;
};

// Writes the desktop entry, the MIME package and the icon under dataFolder ("applications/",
// "mime/packages/", "icons/hicolor/scalable/apps/"), each only when it differs from what is
// there. Failures leave the old files and are logged.
ShellFileTypeChanges WriteUserFileType(const QString &programPath, const QString &dataFolder);

// Runs a desktop database tool (fixed name, our own arguments) without waiting for it.
using DesktopToolRunner = std::function<void(const QString &tool, const QStringList &arguments)>;

// Start-up: a program run from a user's folder registers its file type for the user, and the
// desktop's MIME and application databases are refreshed when something changed. An installed
// program leaves it to the install; system folders are never written.
void RegisterShellFileType(const QString &programPath, const QString &dataFolder,
                           const DesktopToolRunner &run);

// Runs a tool found on the PATH detached; a missing tool is skipped.
void RunDesktopTool(const QString &tool, const QStringList &arguments);

} // namespace lacewyn
