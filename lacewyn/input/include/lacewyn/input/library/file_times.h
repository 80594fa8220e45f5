#pragma once
// Modification times of many files, most of them in a few folders: each folder is opened once
// and its files are asked relative to it, so a check walks one name rather than the whole path
// and asks the file system for the time alone.
#include <QByteArray>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace lacewyn {

struct FileTime {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    auto operator<=>(const FileTime &) const = default;
};

// The time of the open file descriptor fd, or none when it cannot be asked.
std::optional<FileTime> OpenFileTime(int fd);

class FolderFileTimes {
public:
    FolderFileTimes() = default;
    ~FolderFileTimes();
    FolderFileTimes(const FolderFileTimes &) = delete;
    FolderFileTimes &operator=(const FolderFileTimes &) = delete;

    // The time of the file at path, or none when it is missing. Paths of the folder asked last
    // reuse its open descriptor.
    std::optional<FileTime> Modified(const QString &path);

private:
    void OpenFolder(QStringView folder);
    void CloseFolder();

    QString folder_;
    bool folderOpen_ = false;
    // The folder's descriptor; -1 when the folder could not be opened, so its files are missing.
    int folderFd_ = -1;
};

} // namespace lacewyn
