/*
 * Runs the folder tests for both the data and the cache kind. The fixture saves the kind's
 * environment variable, PointAt directs it into a temporary directory, and TearDown puts the saved
 * value back. UserFolder looks up its base on the call, so PointAt must come first.
 */
#include <platform/folders/user_folders.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::UserFolder;
using platform::UserFolderKind;

namespace {

struct KindCase {
    UserFolderKind kind;
    const char *variable;
};

// Lets GoogleTest name the case by its variable instead of dumping the struct's bytes.
void PrintTo(const KindCase &c, std::ostream *os) {
    *os << c.variable;
}

class UserFolderTest : public testing::TestWithParam<KindCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        saved_ = qgetenv(GetParam().variable);
    }
    void TearDown() override { qputenv(GetParam().variable, saved_); }
    void PointAt(const QString &path) { qputenv(GetParam().variable, QFile::encodeName(path)); }

    QTemporaryDir root_;
    QByteArray saved_;
};

TEST_P(UserFolderTest, IsCreatedBelowTheUsersFolder) {
    // The base does not exist yet, so both levels have to be created.
    PointAt(root_.path() + "/base");
    const QString folder = UserFolder(GetParam().kind);
    EXPECT_EQ(folder, root_.path() + "/base/lacewyn");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(UserFolder(GetParam().kind), folder); // an existing folder is answered again
}

TEST_P(UserFolderTest, TakesACallersOwnName) {
    PointAt(root_.path());
    EXPECT_EQ(UserFolder(GetParam().kind, "Korvane Lacewyn 4.5"), root_.path() + "/Korvane Lacewyn 4.5");
}

TEST_P(UserFolderTest, NamesThatAreNotOneFolderAnswerNoFolder) {
    PointAt(root_.path());
    for (const char *name : {"", ".", "..", "a/b", "../escape"})
        EXPECT_TRUE(UserFolder(GetParam().kind, name).isEmpty()) << name;
    // A refused name must also leave nothing behind on disk.
    EXPECT_TRUE(QDir(root_.path()).isEmpty());
}

TEST_P(UserFolderTest, FolderThatCannotBeCreatedAnswersNoFolder) {
    // A regular file stands where the base folder should be, so mkpath fails.
    QFile blocker(root_.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PointAt(blocker.fileName());
    EXPECT_TRUE(UserFolder(GetParam().kind).isEmpty());
}

TEST_P(UserFolderTest, ReadOnlyFolderAnswersNoFolder) {
    const QString base = root_.path() + "/ro";
    ASSERT_TRUE(QDir().mkpath(base + "/lacewyn"));
    // The folder exists already, so mkpath succeeds and only the writable check can refuse it.
    QFile::setPermissions(base + "/lacewyn", QFile::ReadOwner | QFile::ExeOwner);
    PointAt(base);
    const bool root = QFileInfo(base + "/lacewyn").isWritable(); // root writes anyway
    EXPECT_EQ(UserFolder(GetParam().kind).isEmpty(), !root);
    // Write permission returns before the temporary directory is removed with the fixture.
    QFile::setPermissions(base + "/lacewyn", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UserFolderTest,
                         testing::Values(KindCase{UserFolderKind::Data, "XDG_DATA_HOME"},
                                         KindCase{UserFolderKind::Cache, "XDG_CACHE_HOME"}));

} // namespace
