#include "library_fixtures.h"

#include <lacewyn/input/library/thumbnail_cache.h>

#include <QBuffer>
#include <QFile>

namespace lacewyn::library_testing {
namespace {

class ThumbnailCacheTest : public LibraryTest {
protected:
    void SetUp() override {
        SaveChart(Path("projects/chart.cse"), 2, 1);
        SaveChart(Path("blackwork/piece.cse"), 40, 80, {{0, 0, 40, 80, 1}, {10, 20, 30, 20, 2}});
    }

    // Both items as the grids leave them: the blackwork item first, as the paths sort.
    QByteArray Fixture() const {
        CacheBytes out;
        out.Count(2);
        const QString blackwork = Path("blackwork/piece.cse"), project = Path("projects/chart.cse");
        // Classes and objects share one numbering: item class 1, item 2, stitch class 3,
        // stitches 4 and 5, project item class 6, its item 7.
        out.String(blackwork).NewClass("CPaletteItemBS").String(blackwork).I32(0).Count(2);
        // Box 42 wide from 36, 85 high: x' = 42 x / 40 + 36, y' = 85 y / 80, floss -1.
        out.NewClass("CBackStitch").I32(36).I32(0).I32(78).I32(85).I32(-1).I32(1);
        out.ClassRef(3).I32(46).I32(21).I32(67).I32(21).I32(-1).I32(2);
        out.String(project).NewClass("CPaletteItem");
        ProjectRecord(out, project, 2, 1, FlossDib(115, 57));
        return out.Bytes();
    }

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
    EXPECT_EQ(project->LabelText(), QStringLiteral("2x1"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(project->dib.data()), project->dib.size()),
              FlossDib(115, 57));

    const CPaletteItem *blackwork = cache.Find(Path("blackwork/piece.cse"));
    ASSERT_NE(blackwork, nullptr);
    EXPECT_STREQ(blackwork->ClassName(), CPaletteItemBS::kClassName);
    EXPECT_FALSE(blackwork->HasDib());
    EXPECT_TRUE(blackwork->LabelText().isEmpty());
    ASSERT_EQ(blackwork->backStitches.GetSize(), 2);
    const CBackStitch &second = blackwork->backStitches.At(1);
    EXPECT_EQ(std::vector<int>({second.x1, second.y1, second.x2, second.y2, second.floss, second.thickness}),
              std::vector<int>({46, 21, 67, 21, -1, 2}));

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    cache.Write(out);
    EXPECT_EQ(out.data(), Fixture());
}

TEST_F(ThumbnailCacheTest, EntriesOfDeletedFilesArePrunedOnTheNextGrid) {
    {
        CProjectsCtrl grid(nullptr, CachePath());
        SaveChart(Path("projects/second.cse"), 3, 3);
        grid.LoadFolder(Path("projects"));
    }
    ASSERT_TRUE(QFile::remove(Path("projects/second.cse")));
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
    QFile chart(Path("projects/chart.cse"));
    ASSERT_TRUE(chart.open(QIODevice::ReadWrite));
    ASSERT_TRUE(chart.setFileTime(QFileInfo(CachePath()).lastModified().addSecs(5),
                                  QFileDevice::FileModificationTime));
    chart.close();

    CProjectsCtrl grid(nullptr, CachePath());
    grid.LoadFolder(Path("projects"));
    ASSERT_EQ(grid.ShownItems().size(), 1u);
    EXPECT_EQ(grid.ShownItems()[0]->LabelText(), QStringLiteral("200x100"));
}

TEST_F(ThumbnailCacheTest, AFailedWriteKeepsTheOldFile) {
    ThumbnailCache cache;
    cache.Save(CachePath());
    const QByteArray old = FileBytes(CachePath());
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
