#pragma once
// The program's folders and files: the INI path beside the program, the per-user data folder
// named after the application title, its DATA folder of thread brands and the projects folder.
#include <lacewyn/appcontext.h>

namespace lacewyn {

// The program's path with only its file name's extension replaced by ".INI" (or ".INI"
// appended when the name has none), so a dot in a folder name is never cut.
QString IniPathFor(const QString &programPath);

// The folders of a program at programPath with this application title. Creates the per-user
// folders; a folder that cannot be created is only warned about, later file operations in it
// fail on their own.
AppFolders BuildAppFolders(const QString &programPath, const QString &title);

// The projects folder option, or when it is empty the user's documents folder followed by
// defaultName; created when missing. Ends without "/" as the user typed it.
QString ResolveProjectsFolder(const QString &option, const QString &defaultName);

// See AppContext::ResolveProgramFile.
QString ResolveProgramFile(const AppFolders &folders, const QString &name, bool forWrite);

} // namespace lacewyn
