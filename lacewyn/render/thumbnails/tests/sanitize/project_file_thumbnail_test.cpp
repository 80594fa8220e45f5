/*
 * Takes projects through a full round trip: a document is saved to a temporary directory, loaded
 * again by the detached loader and drawn as a thumbnail. The tests check what is shown, the
 * reported source size, and that damaged or foreign files give a grey box with no size. One test
 * goes through the process-wide registered loader instead of passing one in.
 */
#include "../thumbnail_fixtures.h"

#include <lacewyn/render/thumbnails/thumbnails.h>

#include <lacewyn/document/project/project_file.h>

#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QTemporaryDir>

namespace lacewyn::testing_support {
namespace {

// Projects written by the program's own saver and read back through the detached loader.
class ProjectFileThumbnail : public ThumbnailTest {
protected:
    // The document is taken by non-const reference because a missing second plane is added to it
    // before saving.
    QString Saved(const char *name, CLacewyn40Doc &doc) {
        // A stored chart comes with its second plane, all quarters unused.
        if (doc.m_pStitchImage && !doc.m_pSecondPlane) {
            const int w = doc.m_pStitchImage->GetW(), h = doc.m_pStitchImage->GetH();
            doc.m_pSecondPlane = WAPtr(new KvWA2000::WA(WA_RGB, w, h, nullptr, false));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    SetCell(doc.m_pSecondPlane, x, y, {0, 0, 0});
        }
        const QString path = dir.filePath(QString::fromLatin1(name));
        SaveProjectFile(doc, path);
        return path;
    }
    QString Written(const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A file that cannot be opened gives empty contents, which the caller must check for.
    static QByteArray Contents(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each test has its own fixture and so its own directory, which is removed with its files when
    // the fixture goes.
    QTemporaryDir dir;
    const DetachedProjectLoader load = &LoadDetachedProject;
    const std::size_t stride = ThumbnailStride(4);
};

TEST_F(ProjectFileThumbnail, ChartSavedInPictureModeShowsTheChartAndSizeIsItsCells) {
    auto doc = NewChart(4, 2);
    doc->m_pPicture = QuadrantPicture(8, 8);
    // For an open document this mode would select the picture; for a file the chart must still
    // win.
    doc->m_nDisplayMode = DISPLAY_PICTURE;
    const QString path = Saved("chart.cse", *doc);
    RECT box{0, 0, 4, 4};
    std::vector<uint8_t> buffer(stride * 4, 0xEE);
    SIZE size{};
    DrawProjectFileThumbnailWithSize(path, box, buffer, size, load);
    // The size counts chart cells, not thumbnail pixels.
    EXPECT_EQ(size.cx, 4);
    EXPECT_EQ(size.cy, 2);
    // Four columns in a 4 x 4 box leave two fitted rows, centred between one free row above and
    // one below.
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(PixelAt(buffer, 0), kRed);
}

TEST_F(ProjectFileThumbnail, PictureOnlyProjectShowsThePicture) {
    auto doc = NewDocument();
    doc->m_pPicture = QuadrantPicture(6, 3);
    doc->m_nDisplayMode = DISPLAY_PICTURE;
    const QString path = Saved("picture.cse", *doc);
    RECT box{0, 0, 4, 4};
    std::vector<uint8_t> buffer(stride * 4, 0xEE);
    SIZE size{};
    DrawProjectFileThumbnailWithSize(path, box, buffer, size, load);
    // The picture's own 6 x 3 is reported, although it is drawn as 4 x 2.
    EXPECT_EQ(size.cx, 6);
    EXPECT_EQ(size.cy, 3);
    EXPECT_EQ(PixelAt(buffer, 0), kBottomLeft);
}

TEST_F(ProjectFileThumbnail, EveryFailureGivesTheGreyBoxAndNoSize) {
    auto chart = NewChart(4, 2);
    const QByteArray whole = Contents(Saved("whole.cse", *chart));
    // Guards the truncated case below: half of an empty or tiny file would prove little.
    ASSERT_GT(whole.size(), 40);
    // The saved floss list holds three flosses; a cell naming the 41st is read from a damaged file.
    auto damaged = NewChart(2, 2);
    SetCell(damaged->m_pStitchImage, 1, 1, {40, 0, 0});
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::red);
    // The project suffix on PNG data shows that the name alone does not get a file accepted.
    const QString pngPath = dir.filePath(QStringLiteral("picture.cse"));
    ASSERT_TRUE(png.save(pngPath, "PNG"));
    const struct {
        const char *name;
        QString path;
    } cases[] = {
        {"missing file", dir.filePath(QStringLiteral("absent.cse"))},
        {"a PNG named .cse", pngPath},
        {"truncated", Written("truncated.cse", whole.left(whole.size() / 2))},
        {"empty", Written("empty.cse", QByteArray())},
        {"floss beyond its list", Saved("damaged.cse", *damaged)},
    };
    for (const auto &c : cases) {
        // The offset would be lost if a failure left a fitted box behind, since fitting sets at
        // least one edge to 0.
        RECT box{2, 2, 6, 6};
        std::vector<uint8_t> buffer(stride * 4, 0xEE);
        // The non-zero start shows that the call itself resets the size.
        SIZE size{9, 9};
        DrawProjectFileThumbnailWithSize(c.path, box, buffer, size, load);
        EXPECT_EQ(buffer, std::vector<uint8_t>(stride * 4, kThumbnailGrey)) << c.name;
        EXPECT_EQ(size.cx, 0) << c.name;
        EXPECT_EQ(size.cy, 0) << c.name;
        EXPECT_EQ(box.left, 2) << c.name;
        EXPECT_EQ(box.right, 6) << c.name;
    }
}

TEST_F(ProjectFileThumbnail, RegisteredLoaderServesTheShortForms) {
    auto doc = NewDocument();
    doc->m_pPicture = QuadrantPicture(4, 4);
    const QString path = Saved("short.cse", *doc);
    RECT box{0, 0, 4, 4};
    std::vector<uint8_t> buffer(stride * 4, 0xEE);
    // The registration is shared by the whole process, so the test empties it first instead of
    // relying on what ran before.
    SetDetachedProjectLoader(nullptr);
    DrawProjectFileThumbnail(path, box, buffer);
    // Without a loader the file is not even opened, and the short form greys the box like any
    // other failure.
    EXPECT_EQ(buffer[0], kThumbnailGrey);
    SetDetachedProjectLoader(load);
    SIZE size{};
    DrawProjectFileThumbnailWithSize(path, box, buffer, size);
    // The buffer was grey from the first call, so this colour can only come from the second.
    EXPECT_EQ(PixelAt(buffer, 0), kBottomLeft);
    EXPECT_EQ(size.cx, 4);
    // Leaves the shared registration empty for the tests that follow.
    SetDetachedProjectLoader(nullptr);
}

} // namespace
} // namespace lacewyn::testing_support
