/*
 * Checks the thumbnail cache file in both directions, against bytes built by hand and through the
 * project and blackwork grids that use it. Constructing a grid reads the cache and prunes entries
 * of deleted files, LoadFolder brings in the items of one folder, and destroying the grid writes
 * the file if something changed. That is why grids stand in blocks of their own: the file is ready
 * to look at when the block closes. The tests build on the two charts SetUp saves and on one cache
 * path, so a later grid takes up what an earlier one left.
 */
#include "library_fixtures.h"

#include <lacewyn/input/library/thumbnail_cache.h>

#include <QBuffer>
#include <QFile>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

namespace lacewyn::library_testing {
namespace {

// Provides one chart for each kind of item: a project with a picture, and a blackwork piece whose
// thumbnail is a list of scaled back stitches.
class ThumbnailCacheTest : public LibraryTest {
protected:
    void SetUp() override {
        SaveChart(Path("projects/chart.cse"), 2, 1);
        // The second stitch is chosen so that scaling does not come out even, which fixes the
        // rounding the cache must show.
        SaveChart(Path("blackwork/piece.cse"), 40, 80, {{0, 0, 40, 80, 1}, {10, 20, 30, 20, 2}});
    }

    // Both items as the grids leave them: the blackwork item first, as the paths sort.
    QByteArray Fixture() const {
        CacheBytes out;
        out.Count(2);
        // The paths are written in full, so the expected bytes depend on the test's folder and are
        // built anew for each test.
        const QString blackwork = Path("blackwork/piece.cse"), project = Path("projects/chart.cse");
        // Classes and objects share one numbering: item class 1, item 2, stitch class 3,
        // stitches 4 and 5, project item class 6, its item 7.
        out.String(blackwork).NewClass("CPaletteItemBS").String(blackwork).I32(0).Count(2);
        // Box 42 wide from 36, 85 high: x' = 42 x / 40 + 36, y' = 85 y / 80, floss -1.
        out.NewClass("CBackStitch").I32(36).I32(0).I32(78).I32(85).I32(-1).I32(1);
        // Divisions drop the remainder: x 10 gives 420 / 40 = 10 and 46, x 30 gives 1260 / 40 = 31
        // and 67, y 20 gives 1700 / 80 = 21. The last number is the stitch's thickness.
        out.ClassRef(3).I32(46).I32(21).I32(67).I32(21).I32(-1).I32(2);
        out.String(project).NewClass("CPaletteItem");
        ProjectRecord(out, project, 2, 1, FlossDib(115, 57));
        return out.Bytes();
    }

    // A file that cannot be opened reads as empty, so a test comparing two results must first make
    // sure that one of them is not empty.
    static QByteArray FileBytes(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ThumbnailCacheTest, GridsWriteTheCacheByteForByteWhenDestroyed) {
    {
        CProjectsCtrl grid(nullptr, CachePath());
        grid.LoadFolder(Path("projects"));
        ASSERT_EQ(grid.ShownItems().size(), 1u);
    }
    {
        // The second grid shows another folder, yet the file must keep the first grid's project.
        // It also lands in front of it, since order in the file goes by path and not by time of
        // adding.
        CProjectsCtrlBS grid(nullptr, CachePath());
        grid.LoadFolder(Path("blackwork"));
        ASSERT_EQ(grid.ShownItems().size(), 1u);
    }
    EXPECT_EQ(FileBytes(CachePath()), Fixture());
}

TEST_F(ThumbnailCacheTest, ReadingTheFixtureGivesEqualItems) {
    QByteArray bytes = Fixture();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ThumbnailCache cache;
    const CacheReadResult read = cache.Read(buffer);
    ASSERT_EQ(read.items, 2);
    EXPECT_TRUE(read.complete);

    const CPaletteItem *project = cache.Find(Path("projects/chart.cse"));
    ASSERT_NE(project, nullptr);
    EXPECT_STREQ(project->ClassName(), CPaletteItem::kClassName);
    EXPECT_EQ(project->DibSize(), QSize(115, 57));
    // The label is the chart's size in stitches, while DibSize is the size of the picture drawn
    // for it.
    EXPECT_EQ(project->LabelText(), QStringLiteral("2x1"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(project->dib.data()), project->dib.size()),
              FlossDib(115, 57));

    const CPaletteItem *blackwork = cache.Find(Path("blackwork/piece.cse"));
    ASSERT_NE(blackwork, nullptr);
    EXPECT_STREQ(blackwork->ClassName(), CPaletteItemBS::kClassName);
    // The blackwork record has a picture flag of 0 and goes straight on to its stitches, so the
    // item comes back with neither picture nor label.
    EXPECT_FALSE(blackwork->HasDib());
    EXPECT_TRUE(blackwork->LabelText().isEmpty());
    ASSERT_EQ(blackwork->backStitches.GetSize(), 2);
    const CBackStitch &second = blackwork->backStitches.At(1);
    EXPECT_EQ(std::vector<int>({second.x1, second.y1, second.x2, second.y2, second.floss, second.thickness}),
              std::vector<int>({46, 21, 67, 21, -1, 2}));

    // Writing what was just read must give the same bytes again, which covers the sorting and the
    // shared numbering of classes and objects as well as the fields.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    cache.Write(out);
    EXPECT_EQ(out.data(), Fixture());
}

TEST_F(ThumbnailCacheTest, EntriesOfDeletedFilesArePrunedOnTheNextGrid) {
    {
        CProjectsCtrl grid(nullptr, CachePath());
        // Saved before LoadFolder, so the first grid caches two projects and the second one has
        // something to drop.
        SaveChart(Path("projects/second.cse"), 3, 3);
        grid.LoadFolder(Path("projects"));
    }
    ASSERT_TRUE(QFile::remove(Path("projects/second.cse")));
    // No folder is loaded here: the pruning has to be done by the time the constructor returns.
    CProjectsCtrl grid(nullptr, CachePath());
    EXPECT_EQ(grid.Cache().Size(), 1u);
    EXPECT_NE(grid.Cache().Find(Path("projects/chart.cse")), nullptr);
}

TEST_F(ThumbnailCacheTest, AProjectRewrittenAfterTheCacheGetsANewThumbnail) {
    {
        CProjectsCtrl grid(nullptr, CachePath());
        grid.LoadFolder(Path("projects"));
    }
    SaveChart(Path("projects/chart.cse"), 200, 100);
    // Both writes may fall within the same tick of the file clock, so the chart is dated five
    // seconds after the cache to make it clearly newer. Qt sets the time on an open file, and
    // ReadWrite opens it without emptying it.
    QFile chart(Path("projects/chart.cse"));
    ASSERT_TRUE(chart.open(QIODevice::ReadWrite));
    ASSERT_TRUE(chart.setFileTime(QFileInfo(CachePath()).lastModified().addSecs(5),
                                  QFileDevice::FileModificationTime));
    chart.close();

    CProjectsCtrl grid(nullptr, CachePath());
    grid.LoadFolder(Path("projects"));
    ASSERT_EQ(grid.ShownItems().size(), 1u);
    // The old entry said 2x1; the new size shows that the thumbnail was made again from the chart.
    EXPECT_EQ(grid.ShownItems()[0]->LabelText(), QStringLiteral("200x100"));
}

// The file's identity as a rewrite would change it: the atomic write puts a new file (a new
// inode) in place, with a new time.
struct FileStamp {
    QByteArray bytes;
    std::filesystem::file_time_type time;
    ino_t inode = 0;
    bool operator==(const FileStamp &) const = default;
};

// Reads all three marks from the file on disk. The inode tells a rewrite with equal bytes apart,
// because the temporary exists beside the old file before it takes its place.
FileStamp StampOf(const QString &path) {
    struct stat status {};
    const std::string name = QFile::encodeName(path).toStdString();
    EXPECT_EQ(::stat(name.c_str(), &status), 0);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return FileStamp{file.readAll(), std::filesystem::last_write_time(name), status.st_ino};
}

TEST_F(ThumbnailCacheTest, TheCacheIsWrittenOnlyWhenAnItemWasAddedChangedOrPruned) {
    const auto later = [](const QString &path, std::chrono::hours ahead) {
        std::filesystem::last_write_time(QFile::encodeName(path).toStdString(),
                                         std::filesystem::file_time_type::clock::now() + ahead);
    };
    struct Case {
        const char *what;
        std::function<void()> change; // between the first grid and the second
        bool rewritten;
    };
    // An added piece is dated now, an hour before the cache, and so must be noticed by its missing
    // entry. The rewritten piece already has an entry and is dated two hours ahead, which makes it
    // newer than the cache.
    const std::vector<Case> cases = {
        {"nothing changed", [] {}, false},
        {"a piece added", [&] { SaveChart(Path("projects/added.cse"), 3, 3); }, true},
        {"a piece deleted (pruned)", [&] { ASSERT_TRUE(QFile::remove(Path("projects/second.cse"))); }, true},
        {"a piece rewritten after the cache",
         [&] {
             SaveChart(Path("projects/second.cse"), 9, 9);
             later(Path("projects/second.cse"), std::chrono::hours(2));
         },
         true},
    };
    for (const Case &c : cases) {
        // Every case starts from the same state: no cache, chart.cse and a 3x3 second.cse. This
        // undoes what the case before it added, deleted or rewrote.
        QFile::remove(CachePath());
        QFile::remove(Path("projects/added.cse"));
        SaveChart(Path("projects/second.cse"), 3, 3);
        {
            CProjectsCtrl grid(nullptr, CachePath());
            grid.LoadFolder(Path("projects"));
        }
        // Dated an hour ahead: no piece counts as newer, and a rewrite would date it now.
        later(CachePath(), std::chrono::hours(1));
        c.change();
        // Taken after the cache was dated ahead, as that alone would change the stamp. The change
        // in between touches pieces and not the cache.
        const FileStamp before = StampOf(CachePath());
        {
            CProjectsCtrl grid(nullptr, CachePath());
            grid.LoadFolder(Path("projects"));
        }
        EXPECT_EQ(StampOf(CachePath()) != before, c.rewritten) << c.what;
    }
}

TEST_F(ThumbnailCacheTest, AFailedWriteKeepsTheOldFile) {
    ThumbnailCache cache;
    cache.Save(CachePath());
    const QByteArray old = FileBytes(CachePath());
    // Even a cache without items saves to a file with content, and this makes sure of it; two
    // missing files would also compare equal at the end.
    ASSERT_FALSE(old.isEmpty());
    auto item = std::make_unique<CPaletteItem>();
    item->CreateThumbnail(Path("projects/chart.cse"));
    cache.Insert(std::move(item));
    // A folder in the way of the temporary's rename makes the commit fail.
    cache.Save(Path("projects"));
    EXPECT_EQ(FileBytes(CachePath()), old);
    EXPECT_TRUE(QFileInfo(Path("projects")).isDir());
}

} // namespace
} // namespace lacewyn::library_testing
