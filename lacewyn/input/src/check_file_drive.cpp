#include <lacewyn/input/picture_files.h>

int CheckFileDrive(const QString &path) {
    // Every Linux path is rooted at "/"; only a drive-letter form names a drive, and none exists.
    const bool driveForm = path.size() >= 2 && path[0].isLetter() && path[1] == u':';
    return driveForm ? 2 : 0;
}
