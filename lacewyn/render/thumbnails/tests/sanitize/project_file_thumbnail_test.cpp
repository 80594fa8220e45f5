#include "../thumbnail_fixtures.h"

#include <lacewyn/render/thumbnails/thumbnails.h>

#include <lacewyn/document/model/errors.h>

#include <kvwa/kvwa.h>

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <functional>
#include <new>
#include <stdexcept>

namespace lacewyn::testing_support {
namespace {

// Counts the documents alive, so a test sees the temporary one gone on every path.
int g_liveDocuments = 0;
class CountedDoc : public CLacewyn40Doc {
public:
    CountedDoc() { ++g_liveDocuments; }
    ~CountedDoc() override { --g_liveDocuments; }
};

class ProjectFileThumbnail : public ThumbnailTest {
protected:
    ProjectFileThumbnail() {
        path = dir.filePath("piece.cse");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("project bytes");
    }

    // A loader that reads the whole file and then hands over what make builds (or throws).
    DetachedProjectLoader Loader(std::function<void(CLacewyn40Doc &)> make) {
        return [this, make](QIODevice &device, const QString &) {
            device.readAll();
            auto doc = std::make_unique<CountedDoc>();
            doc->m_params.flosses = NewDocument()->m_params.flosses;
            make(*doc);
            return std::unique_ptr<CLacewyn40Doc>(std::move(doc));
        };
    }

    QTemporaryDir dir;
    QString path;
    const std::size_t stride = ThumbnailStride(4);
};

TEST_F(ProjectFileThumbnail, ChartIsShownWhateverTheSavedModeAndSizeIsItsCells) {
    const auto load = Loader([](CLacewyn40Doc &doc) {
        doc.m_pPicture = QuadrantPicture(8, 8);
        doc.m_pStitchImage = NewGrid(4, 2);
        SetCell(doc.m_pStitchImage, 0, 0, {0, 0, 0});
        doc.m_nDisplayMode = DISPLAY_PICTURE;
    });
    RECT box{0, 0, 4, 4};
    std::vector<uint8_t> buffer(stride * 4, 0xEE);
    SIZE size{};
    DrawProjectFileThumbnailWithSize(path, box, buffer, size, load);
    EXPECT_EQ(size.cx, 4);
    EXPECT_EQ(size.cy, 2);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(PixelAt(buffer, 0), kRed);
    EXPECT_EQ(g_liveDocuments, 0);
}

TEST_F(ProjectFileThumbnail, PictureOnlyProjectShowsThePicture) {
    const auto load = Loader([](CLacewyn40Doc &doc) { doc.m_pPicture = QuadrantPicture(6, 3); });
    RECT box{0, 0, 4, 4};
    std::vector<uint8_t> buffer(stride * 4, 0xEE);
    SIZE size{};
    DrawProjectFileThumbnailWithSize(path, box, buffer, size, load);
    EXPECT_EQ(size.cx, 6);
    EXPECT_EQ(size.cy, 3);
    EXPECT_EQ(PixelAt(buffer, 0), kBottomLeft);
    EXPECT_EQ(g_liveDocuments, 0);
}

TEST_F(ProjectFileThumbnail, EveryFailureGivesTheGreyBoxAndNoSize) {
    const struct {
        const char *name;
        bool missingFile;
        std::function<void(CLacewyn40Doc &)> make;
    } cases[] = {
        {"missing file", true, [](CLacewyn40Doc &) {}},
        {"not a project", false,
         [](CLacewyn40Doc &) { throw FileException(FileException::InvalidFile, "x"); }},
        {"truncated", false, [](CLacewyn40Doc &) { throw std::out_of_range("short"); }},
        {"out of memory", false, [](CLacewyn40Doc &) { throw std::bad_alloc(); }},
        {"work-area fault", false, [](CLacewyn40Doc &) { throw KvWA2000::BadParams(); }},
        {"floss beyond its list", false,
         [](CLacewyn40Doc &doc) {
             doc.m_pStitchImage = NewGrid(2, 2);
             SetCell(doc.m_pStitchImage, 1, 1, {40, 0, 0});
         }},
        {"neither chart nor picture", false, [](CLacewyn40Doc &) {}},
    };
    for (const auto &c : cases) {
        RECT box{2, 2, 6, 6};
        std::vector<uint8_t> buffer(stride * 4, 0xEE);
        SIZE size{9, 9};
        const QString file = c.missingFile ? dir.filePath("absent.cse") : path;
        DrawProjectFileThumbnailWithSize(file, box, buffer, size, Loader(c.make));
        EXPECT_EQ(buffer, std::vector<uint8_t>(stride * 4, kThumbnailGrey)) << c.name;
        EXPECT_EQ(size.cx, 0) << c.name;
        EXPECT_EQ(size.cy, 0) << c.name;
        EXPECT_EQ(box.left, 2) << c.name;
        EXPECT_EQ(box.right, 6) << c.name;
        EXPECT_EQ(g_liveDocuments, 0) << c.name;
    }
}

TEST_F(ProjectFileThumbnail, RegisteredLoaderServesTheShortForms) {
    RECT box{0, 0, 4, 4};
    std::vector<uint8_t> buffer(stride * 4, 0xEE);
    SetDetachedProjectLoader(nullptr);
    DrawProjectFileThumbnail(path, box, buffer);
    EXPECT_EQ(buffer[0], kThumbnailGrey);
    SetDetachedProjectLoader(Loader([](CLacewyn40Doc &doc) { doc.m_pPicture = QuadrantPicture(4, 4); }));
    SIZE size{};
    DrawProjectFileThumbnailWithSize(path, box, buffer, size);
    EXPECT_EQ(PixelAt(buffer, 0), kBottomLeft);
    EXPECT_EQ(size.cx, 4);
    SetDetachedProjectLoader(nullptr);
}

} // namespace
} // namespace lacewyn::testing_support
