/*
 * Checks how paths are split, changed, kept in a list and stored in archives. CPath cuts Windows
 * and Linux forms alike into drive, folder, title and extension. The archive tests write one path
 * to proj.arc in a temporary folder and read it back through a second archive: a path below that
 * folder is stored without it and gets it back on loading, which lets a project move together with
 * its files.
 */
#include <lacewyn/input/relative_path.h>

#include <platform/archive/archive.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

TEST(CPath, SplitsWindowsAndLinuxForms) {
    // The drive and the folder keep their closing separator and the extension keeps its dot, so
    // the parts join with nothing between them. The last dot of the file name starts the
    // extension, a dot in a folder name does not count, and a colon inside a Linux name makes no
    // drive. For a network path the server is the drive and the share belongs to the folder.
    struct Case {
        const char *path, *drive, *folder, *title, *extension;
    } cases[] = {
        {"C:\\Data\\Pic\\rose.cse", "C:\\", "Data\\Pic\\", "rose", ".cse"},
        {"\\\\server\\share\\a.b.c", "\\\\server\\", "share\\", "a.b", ".c"},
        {"rose", "", "", "rose", ""},
        {"dir.x\\name", "", "dir.x\\", "name", ""},
        {"/home/ann/Pic/rose.cse", "/", "home/ann/Pic/", "rose", ".cse"},
        {"Pic/rose.cse", "", "Pic/", "rose", ".cse"},
        {"dir.x/name", "", "dir.x/", "name", ""},
        {"//server/share/a.txt", "//server/", "share/", "a", ".txt"},
        {"/tmp/a:b.cse", "/", "tmp/", "a:b", ".cse"},
        {"", "", "", "", ""},
    };
    for (const Case &c : cases) {
        const CPath path{QString::fromUtf8(c.path)};
        EXPECT_EQ(path.Drive(), QString::fromUtf8(c.drive)) << c.path;
        EXPECT_EQ(path.Folder(), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(path.Title(), QString::fromUtf8(c.title)) << c.path;
        EXPECT_EQ(path.Extension(), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(path.GetDriveFolder() + path.GetFileName(), path.Path()) << c.path;
    }
    EXPECT_TRUE(CPath(QStringLiteral("/abs/x")).HasDrive()) << "absolute Linux paths are not relative";
}

TEST(CPath, ChangesItsPartsAndMovesBetweenFolders) {
    // The calls build on one another: each changes path and answers its new text, so their order
    // cannot be changed.
    CPath path(QStringLiteral("C:\\Data\\Pic\\rose.cse"));
    EXPECT_EQ(path.SetTitle(QStringLiteral("ivy")), QStringLiteral("C:\\Data\\Pic\\ivy.cse"));
    EXPECT_EQ(path.SetExtension(QStringLiteral(".bmp")), QStringLiteral("C:\\Data\\Pic\\ivy.bmp"));
    EXPECT_EQ(path.MakeRelative(QStringLiteral("C:\\Data\\proj.arc")), QStringLiteral("Pic\\ivy.bmp"));
    EXPECT_TRUE(path.IsRelative());
    // The new folder is only put in front, so the relative part keeps its backslash.
    EXPECT_EQ(path.MakeAbsolute(QStringLiteral("/work/proj.arc")), QStringLiteral("/work/Pic\\ivy.bmp"));
    // This file lies outside /work/, so the absolute path stays as it is; no form with ".." is
    // made.
    CPath outside(QStringLiteral("/other/rose.cse"));
    EXPECT_EQ(outside.MakeRelative(QStringLiteral("/work/proj.arc")), QStringLiteral("/other/rose.cse"));
    CPath relative(QStringLiteral("a/b.cse"));
    EXPECT_EQ(relative.MakeRelative(QStringLiteral("/work/proj.arc")), QStringLiteral("a/b.cse"))
        << "an already-relative path keeps its folders";
    EXPECT_TRUE(CPath(QStringLiteral("/A/x")).DiffersFrom(CPath(QStringLiteral("/a/x"))));
    EXPECT_EQ(StripTrailingSeparator(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
    EXPECT_EQ(CPath(QStringLiteral("C:")).DriveWithSeparator(), QStringLiteral("C:\\"));

    CPath assigned;
    // Set before the assignment, which must bring over the path's text and leave this flag alone.
    assigned.SetRelativeStorage(false);
    assigned = path;
    EXPECT_FALSE(assigned.RelativeStorage()) << "assignment keeps the storage flag";
    EXPECT_EQ(assigned.Path(), path.Path());
}

TEST(CPathList, HoldsItsOwnCopies) {
    CPathList list;
    CPath rose(QStringLiteral("/a/rose.cse"));
    // The returned position goes on naming this entry while others are added before and after it,
    // so it still serves for RemoveAt below.
    const auto first = list.AddTail(rose);
    list.AddHead(CPath(QStringLiteral("/a/ivy.cse")));
    list.InsertAfter(first, CPath(QStringLiteral("/a/fern.cse")));
    // Changed after it was added: the list must still answer /a/rose.cse.
    rose.SetTitle(QStringLiteral("changed"));
    QStringList paths;
    list.AppendPathsTo(paths);
    EXPECT_EQ(paths, (QStringList{"/a/ivy.cse", "/a/rose.cse", "/a/fern.cse"}));
    list.RemoveAt(first);
    EXPECT_EQ(list.GetCount(), 2);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
}

class CPathArchiveTest : public ::testing::Test {
protected:
    QByteArray Store(const QString &pathText) {
        QFile file(dir.filePath(QStringLiteral("proj.arc")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        {
            // The scope ends the archive while its file is still open. Opening with WriteOnly
            // emptied the file, so it holds the record of the latest Store call alone.
            Archive archive(file, Archive::Store);
            CPath path(pathText);
            path.Serialize(archive);
        }
        file.close();
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QString Load() {
        QFile file(dir.filePath(QStringLiteral("proj.arc")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        Archive archive(file, Archive::Load);
        CPath path;
        path.Serialize(archive);
        return path.Path();
    }

    QTemporaryDir dir;
};

// The string as the archive writes it: the Unicode mark, then its length and UTF-16 characters.
QByteArray ArchivedString(const QString &text) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Archive archive(buffer, Archive::Store);
    archive.WriteString(text);
    return buffer.data();
}

TEST_F(CPathArchiveTest, StoresRelativeToTheArchivesFolder) {
    // Other data, the class name among it, comes before the string in the record, so the
    // comparison is with its end.
    const QByteArray stored = Store(dir.filePath(QStringLiteral("Pic/rose.cse")));
    EXPECT_TRUE(stored.endsWith(ArchivedString(QStringLiteral("Pic/rose.cse"))));
    EXPECT_TRUE(stored.contains("CPath"));
    EXPECT_EQ(Load(), dir.filePath(QStringLiteral("Pic/rose.cse")));

    EXPECT_TRUE(
        Store(QStringLiteral("/other/rose.cse")).endsWith(ArchivedString(QStringLiteral("/other/rose.cse"))));
    EXPECT_EQ(Load(), QStringLiteral("/other/rose.cse"));

    // A relative path is stored unchanged but comes back joined to the archive's folder, so this
    // text does not return as it went in.
    EXPECT_TRUE(Store(QStringLiteral("a/b.cse")).endsWith(ArchivedString(QStringLiteral("a/b.cse"))));
    EXPECT_EQ(Load(), dir.filePath(QStringLiteral("a/b.cse")));
}

TEST_F(CPathArchiveTest, ATruncatedRecordIsAnArchiveError) {
    const QByteArray whole = Store(dir.filePath(QStringLiteral("Pic/rose.cse")));
    // Tries each length from 0 to one byte short of the whole record. A cut at any point must
    // throw and not pass for a shorter path.
    for (int cut = 0; cut < whole.size(); ++cut) {
        QBuffer buffer;
        buffer.setData(whole.left(cut));
        buffer.open(QIODevice::ReadOnly);
        Archive archive(buffer, Archive::Load);
        CPath path;
        EXPECT_THROW(path.Serialize(archive), ArchiveException) << cut;
    }
}

} // namespace
} // namespace lacewyn
