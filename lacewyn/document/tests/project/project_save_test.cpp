/*
 * Saves a small project over an existing file in a temporary folder and checks what is on disk
 * afterwards. Two tests make the save throw, one through a write that fails part way and one
 * through a read-only folder, then expect the old bytes and no extra file. The third lets the save
 * succeed and compares content, permission bits and folder listing.
 */
#include "project_fixtures.h"

#include <platform/atomicfile/file_ops.h>
#include <read_only_folder.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

namespace lacewyn::testing_support {
namespace {

// Fails the write of the temporary after some bytes, as a full disk would.
class FullDisk : public platform::FileOps {
public:
    ssize_t Write(int fd, const void *data, size_t size) override {
        // A request of up to 10 bytes goes through whole. A larger one stores its first 10 bytes
        // and then fails, so the save has to give up with a partly written file behind it.
        if (size > 10) {
            platform::FileOps::Write(fd, data, 10);
            errno = ENOSPC;
            return -1;
        }
        return platform::FileOps::Write(fd, data, size);
    }
};

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class ProjectSave : public ProjectTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath("chart.cse");
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the previous project");
        file.close();
        ::chmod(QFile::encodeName(target).constData(), 0640);
    }
    // Hidden files are listed too, so a leftover temporary whose name starts with a dot would also
    // break the comparison.
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString target;
};

TEST_F(ProjectSave, AFailingWriteLeavesTheOldFileAndNoTemporary) {
    auto doc = SmallProject();
    FullDisk disk;
    EXPECT_THROW(SaveProjectFile(*doc, target, disk), ProjectWriteError);
    EXPECT_EQ(ReadAll(target), QByteArray("the previous project"));
    EXPECT_EQ(Entries(), QStringList{"chart.cse"});
}

TEST_F(ProjectSave, AnUnwritableFolderLeavesTheOldFile) {
    auto doc = SmallProject();
    {
        const platform::testing::ReadOnlyFolder readOnly(QFile::encodeName(dir.path()).toStdString());
        ASSERT_EQ(readOnly.Failure(), "");
        EXPECT_THROW(SaveProjectFile(*doc, target), ProjectWriteError);
    }
    EXPECT_EQ(ReadAll(target), QByteArray("the previous project"));
    EXPECT_EQ(Entries(), QStringList{"chart.cse"});
}

TEST_F(ProjectSave, ASaveReplacesTheFileAndKeepsItsPermissions) {
    auto doc = SmallProject();
    SaveProjectFile(*doc, target);
    EXPECT_EQ(ReadAll(target), ProjectBytes(*doc));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    // The mask drops the file type bits of st_mode; what remains has to be the 0640 that SetUp
    // gave the old file.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), QStringList{"chart.cse"});
}

} // namespace
} // namespace lacewyn::testing_support
