/*
 * Compares the answers of FolderFileTimes with a plain stat of the same path: the two must agree
 * on the time, or on there being none. One test moves between folders and missing entries, the
 * other asks for bare file names in the working folder.
 */
#include <lacewyn/input/library/file_times.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <vector>

namespace lacewyn {
namespace {

// The time the whole-path system call reports, the reference for the folder-relative one.
std::optional<FileTime> StatTime(const QString &path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // Seconds and nanoseconds are both kept, so times that compare equal agree to the nanosecond.
    return FileTime{status.st_mtim.tv_sec, static_cast<uint32_t>(status.st_mtim.tv_nsec)};
}

void Touch(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(FolderFileTimes, AnswersAsTheWholePathForFilesAcrossFoldersInAnyOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")) && QDir(dir.path()).mkpath(QStringLiteral("b")));
    for (const char *name : {"a/one.cse", "a/two.cse", "b/three.cse"})
        Touch(dir.filePath(QString::fromLatin1(name)));
    // Back to a folder asked before, a missing file, a missing folder, the root's own entries.
    const std::vector<QString> paths = {
        dir.filePath(QStringLiteral("a/one.cse")),
        dir.filePath(QStringLiteral("b/three.cse")),
        dir.filePath(QStringLiteral("a/two.cse")),
        dir.filePath(QStringLiteral("a/gone.cse")),
        dir.filePath(QStringLiteral("c/none.cse")),
        dir.filePath(QStringLiteral("a")),
        QStringLiteral("/tmp"),
        dir.filePath(QStringLiteral("a/")),
    };
    // One object answers the whole list, so anything it keeps from one folder is put to the test
    // when the next path lies elsewhere. A path ending in a slash must give no time, although stat
    // accepts it for the folder a.
    FolderFileTimes times;
    for (const QString &path : paths)
        EXPECT_EQ(times.Modified(path), path.endsWith(u'/') ? std::nullopt : StatTime(path))
            << qPrintable(path);
}

TEST(FolderFileTimes, APathWithoutAFolderIsInTheWorkingFolder) {
    QTemporaryDir dir;
    Touch(dir.filePath(QStringLiteral("here.cse")));
    // The working folder belongs to the whole process: both lookups must run while it is changed,
    // and it is put back before the checks.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    FolderFileTimes times;
    const std::optional<FileTime> here = times.Modified(QStringLiteral("here.cse"));
    const std::optional<FileTime> missing = times.Modified(QStringLiteral("missing.cse"));
    QDir::setCurrent(previous);
    EXPECT_TRUE(here.has_value());
    EXPECT_EQ(here, StatTime(dir.filePath(QStringLiteral("here.cse"))));
    EXPECT_FALSE(missing.has_value());
}

} // namespace
} // namespace lacewyn
