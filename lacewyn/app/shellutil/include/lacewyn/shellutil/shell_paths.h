#pragma once
// File and path routines of the shell. Paths use "/"; the "backslash" routines handle the
// path separator. Extension tests ignore case.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

class QWidget;

namespace lacewyn {

// Appends the separator unless the path already ends with one.
void AppendBackslash(QString &path);
// The same on a terminated buffer of capacity bytes; false when there is no room.
bool AppendBackslash(char *buffer, size_t capacity);
// Removes a separator that ends the path.
void RemoveTrailingBackslash(QString &path);
void RemoveTrailingBackslash(char *buffer);

bool IsTifOrJpg(const QString &path);
bool IsJpgPath(const QString &path);
// False for an empty list.
bool AllTifOrJpg(const QStringList &paths);

// Deletes every file (not folder) directly in folder, read-only ones too; answers how many.
int DeleteFilesInFolder(const QString &folder);
// A file's size; 0 when it does not exist.
int64_t GetFileSize64(const QString &path);
// Renames the file to newName inside its folder, keeping its extension; on success path
// becomes the new path. False when the target exists or the rename fails.
bool RenameFileInFolder(QString &path, const QString &newName);

// 2 when the path's volume is unknown or not ready, 1 when it is removable, else 0; a path
// not made yet counts by its nearest existing folder. Network-style paths ("//host/...")
// answer 0.
int GetDriveKind(const QString &path);
// Whether two paths lie on the same mounted volume.
bool IsSameDrive(const QString &first, const QString &second);

// The width text takes in the window's font, with line breaks and tabs as drawn.
int GetTextWidth(const QWidget &window, const QString &text);

} // namespace lacewyn
