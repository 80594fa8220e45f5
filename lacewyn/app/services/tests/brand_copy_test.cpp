/*
 * Checks which brand files are copied from the source folders into the user's brand folder, and
 * which are left alone. The tests write small files, call CopyBrandFiles with the sources in order
 * of preference, then compare both the list of names it returns and what the folder really holds.
 */
#include "services_test_support.h"

#include <lacewyn/services/brand_copy.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace lacewyn {
namespace {

// A fresh set of folders for each test, removed with root_. root_ must be declared first, since
// the other paths are built from it.
class BrandCopyTest : public ::testing::Test {
protected:
    BrandCopyTest() {
        for (const QString &folder : {program_, user_, brand_})
            QDir().mkpath(folder);
    }
    // Hidden files are listed too, so that a leftover temporary with a leading dot would be
    // noticed.
    QStringList BrandFiles() const { return QDir(brand_).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir root_;
    QString program_ = root_.filePath("program/");
    QString user_ = root_.filePath("user/");
    QString brand_ = root_.filePath("user/DATA/");
};

TEST_F(BrandCopyTest, CopiesOnceAndNeverOverABrandFile) {
    test::WriteAll(program_ + "Anchor.dat", "anchor v1");
    test::WriteAll(program_ + "DMC.DAT", "dmc v1");
    test::WriteAll(program_ + "readme.txt", "not a brand");
    test::WriteAll(brand_ + "dmc.dat", "edited by the user");

    // Only names copied by this call are returned. DMC.DAT is held back because the brand folder
    // has dmc.dat, which counts as the same name.
    EXPECT_EQ(CopyBrandFiles({user_, program_}, brand_), QStringList{"Anchor.dat"});
    EXPECT_EQ(BrandFiles(), (QStringList{"Anchor.dat", "dmc.dat"}));
    EXPECT_EQ(test::ReadAll(brand_ + "Anchor.dat"), "anchor v1");
    EXPECT_EQ(test::ReadAll(brand_ + "dmc.dat"), "edited by the user");

    // A newer program file does not replace the earlier copy, so the second call has nothing to
    // do.
    test::WriteAll(program_ + "Anchor.dat", "anchor v2");
    EXPECT_TRUE(CopyBrandFiles({user_, program_}, brand_).isEmpty());
    EXPECT_EQ(test::ReadAll(brand_ + "Anchor.dat"), "anchor v1");
}

TEST_F(BrandCopyTest, OneNameInAnyCaseIsCopiedOnce) {
    test::WriteAll(user_ + "Anchor.dat", "per user");
    test::WriteAll(program_ + "ANCHOR.DAT", "program");
    // The per-user folder comes first, so its spelling and its contents win over ANCHOR.DAT.
    EXPECT_EQ(CopyBrandFiles({user_, program_}, brand_), QStringList{"Anchor.dat"});
    EXPECT_EQ(BrandFiles(), QStringList{"Anchor.dat"});
    EXPECT_EQ(test::ReadAll(brand_ + "Anchor.dat"), "per user");
}

// A folder, a hidden file and a link to nothing named like brands are not brands, and do not end
// the search before the real one.
TEST_F(BrandCopyTest, OnlyVisibleFilesAreBrands) {
    QDir().mkpath(program_ + "Folder.dat");
    test::WriteAll(program_ + ".Hidden.dat", "hidden");
    // The target "missing" is never created, so the link's name looks like a brand but there is
    // nothing to read.
    ASSERT_TRUE(QFile::link(program_ + "missing", program_ + "Broken.dat"));
    test::WriteAll(program_ + "Zeta.dat", "zeta");
    EXPECT_EQ(CopyBrandFiles({program_}, brand_), QStringList{"Zeta.dat"});
    EXPECT_EQ(BrandFiles(), QStringList{"Zeta.dat"});
}

TEST_F(BrandCopyTest, BrandsTheUserDeletedStayDeleted) {
    test::WriteAll(program_ + "Anchor.dat", "anchor");
    test::WriteAll(program_ + "DMC.dat", "dmc");
    // The profile keeps the deleted names in one string separated by slashes. They are matched in
    // any case, so "dmc.DAT" holds back DMC.dat, and a name with no file, such as Gone.dat, does
    // no harm.
    const QStringList deleted = DeletedBrandsFromProfile("dmc.DAT/Gone.dat");
    EXPECT_EQ(deleted, (QStringList{"dmc.DAT", "Gone.dat"}));
    EXPECT_EQ(CopyBrandFiles({user_, program_}, brand_, deleted), QStringList{"Anchor.dat"});
    EXPECT_EQ(BrandFiles(), QStringList{"Anchor.dat"});
    EXPECT_TRUE(DeletedBrandsFromProfile("").isEmpty());
}

// Fails every write, as a full disk would.
class FailingWrites : public platform::FileOps {
public:
    ssize_t Write(int, const void *, size_t) override {
        // Callers of a write look at errno after -1, so it has to be set as the system call would.
        errno = ENOSPC;
        return -1;
    }
};

TEST_F(BrandCopyTest, AFailedCopyLeavesNoBrandAndNoTemporary) {
    test::WriteAll(program_ + "Anchor.dat", "anchor");
    FailingWrites failing;
    // The file can be opened and read and fails only at the write, the point where a partial copy
    // could be left behind.
    EXPECT_TRUE(CopyBrandFiles({user_, program_}, brand_, failing).isEmpty());
    EXPECT_TRUE(BrandFiles().isEmpty());
    // The next start copies it whole.
    EXPECT_EQ(CopyBrandFiles({user_, program_}, brand_), QStringList{"Anchor.dat"});
    EXPECT_EQ(test::ReadAll(brand_ + "Anchor.dat"), "anchor");
}

} // namespace
} // namespace lacewyn
