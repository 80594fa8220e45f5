/*
 * Loads folders of small charts into the thumbnail grids and checks which pieces appear, how they
 * are scaled, where they lie and how they are drawn and selected. Grids are built on a cache file
 * in the test's own folder, so a later grid can find what an earlier one stored. The layout
 * switches are written to the profile before the grid is constructed. Drawing is checked on
 * grabbed images, at pixels worked out from the item's position and the picture rectangle inside
 * it.
 */
#include "library_fixtures.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace lacewyn::library_testing {
namespace {

class ProjectsCtrlTest : public LibraryTest {
protected:
    // A shown grid whose viewport is width pixels wide and tall enough for every row.
    static void Fit(CProjectsCtrl &grid, int width) {
        // The scroll bars are switched off because a visible one would take its width from the
        // viewport. The frame lies outside the viewport on both sides, hence twice its width.
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.resize(width + 2 * grid.frameWidth(), 600);
        grid.show();
        ASSERT_EQ(grid.viewport()->width(), width);
    }
    // Call it before constructing the grid, as the tests here do; they do not expect an existing
    // grid to follow a change.
    void SetSwitch(const char *key, int value) {
        app.Settings().WriteProfileInt(QStringLiteral("LIBRARY"), QString::fromLatin1(key), value);
    }
};

TEST_F(ProjectsCtrlTest, AnEmptyCacheShowsTheLoadingBoxAndAFilledOneTheWaitCursor) {
    SaveChart(Path("projects/a.cse"), 4, 4);
    CountingIndicator first, second, blackwork;
    {
        // The blocks destroy each grid before the next is made, so what they share is the cache
        // file and not a living object.
        CProjectsCtrl grid(nullptr, CachePath(), first);
        grid.LoadFolder(Path("projects"));
    }
    {
        CProjectsCtrl grid(nullptr, CachePath(), second);
        grid.LoadFolder(Path("projects"));
    }
    {
        // The project grid has filled the same cache file by now, yet the blackwork grid shows the
        // loading box: the pieces stored for the one do not count for the other.
        CProjectsCtrlBS grid(nullptr, CachePath(), blackwork);
        grid.LoadFolder(Path("projects"));
    }
    EXPECT_EQ(std::vector<int>({first.boxes, first.closedBoxes, first.cursors}), std::vector<int>({1, 1, 0}));
    EXPECT_EQ(std::vector<int>({second.boxes, second.cursors, second.endedCursors}),
              std::vector<int>({0, 1, 1}));
    EXPECT_EQ(std::vector<int>({blackwork.boxes, blackwork.closedBoxes, blackwork.cursors}),
              std::vector<int>({1, 1, 0}));
}

TEST_F(ProjectsCtrlTest, PiecesAreSortedByNameAndOnlyCseFilesInAnyCaseAreShown) {
    SaveChart(Path("projects/b.CSE"), 2, 2);
    SaveChart(Path("projects/A.cse"), 2, 2);
    // A real chart under another ending, so it is the name and not the content that keeps it out.
    SaveChart(Path("projects/c.txt"), 2, 2);
    CProjectsCtrl grid(nullptr, CachePath());
    grid.LoadFolder(Path("projects"));
    ASSERT_EQ(grid.ShownItems().size(), 2u);
    EXPECT_EQ(grid.ShownItems()[0]->path, Path("projects/A.cse"));
    EXPECT_EQ(grid.ShownItems()[1]->path, Path("projects/b.CSE"));
}

TEST_F(ProjectsCtrlTest, AWideChartIsStoredAtItsFittedSizeWithItsStitchCountAsLabel) {
    SaveChart(Path("projects/wide.cse"), 200, 100);
    CProjectsCtrl grid(nullptr, CachePath());
    grid.LoadFolder(Path("projects"));
    ASSERT_EQ(grid.ShownItems().size(), 1u);
    // The picture rectangle is 115 x 85. The width is the tighter limit: 115 / 200 = 0.575, and
    // 100 * 0.575 = 57.5 is cut to 57. The stored bytes keep their fixed size whatever the picture
    // measures.
    EXPECT_EQ(grid.ShownItems()[0]->DibSize(), QSize(115, 57));
    EXPECT_EQ(grid.ShownItems()[0]->dib.size(), kLibraryDibBytes);
    EXPECT_EQ(grid.ShownItems()[0]->LabelText(), QStringLiteral("200x100"));
}

TEST_F(ProjectsCtrlTest, BlackworkIsFittedIntoItsBoxAndAProjectWithoutChartIsLeftOut) {
    // The numbers fit an area of 115 x 85: at the full height of 85 a 40 x 80 chart is 85 * 40 /
    // 80 = 42.5 wide, cut to 42, and (115 - 42) / 2 = 36.5 gives the left edge 36.
    const RECT box = FitBlackworkBox(40, 80);
    EXPECT_EQ(std::vector<LONG>({box.left, box.right - box.left, box.top, box.bottom}),
              std::vector<LONG>({36, 42, 0, 85}));
    SaveChart(Path("blackwork/tall.cse"), 40, 80, {{0, 0, 40, 80, 1}});
    QFile broken(Path("blackwork/broken.cse"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // An unreadable file is skipped, and the good one beside it still appears.
    broken.write("not a project");
    broken.close();
    CProjectsCtrlBS grid(nullptr, CachePath());
    grid.LoadFolder(Path("blackwork"));
    ASSERT_EQ(grid.ShownItems().size(), 1u);
    EXPECT_EQ(grid.ShownItems()[0]->path, Path("blackwork/tall.cse"));
}

TEST_F(ProjectsCtrlTest, ItemsOfAGrid300PixelsWideLieInTwoCentredColumns) {
    for (const char *name : {"a", "b", "c", "d"})
        SaveChart(Path(QStringLiteral("projects/%1.cse").arg(QLatin1String(name))), 2, 2);
    CProjectsCtrl grid(nullptr, CachePath());
    Fit(grid, 300);
    grid.LoadFolder(Path("projects"));
    EXPECT_EQ(grid.Columns(), 2);
    // Item 3 is in the second column of the second row. Cells are 144 x 127, so item 0 lies one
    // cell back in both directions, at (9, 0).
    EXPECT_EQ(grid.ItemPosition(3), QPoint(153, 127));
    // Hit test inverts the drawing formula: centres hit, the gaps between items do not.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(grid.HitTest(grid.ItemPosition(n) + QPoint(63, 58)), n);
    // Item 0 covers x 9 to 135 and y 0 to 116. The four points lie in the left margin, between the
    // columns (the second starts at 153), between the rows (the second starts at 127) and below
    // the last row, which ends at 243.
    EXPECT_EQ(grid.HitTest(QPoint(1, 50)), -1);
    EXPECT_EQ(grid.HitTest(QPoint(140, 50)), -1);
    EXPECT_EQ(grid.HitTest(QPoint(20, 120)), -1);
    EXPECT_EQ(grid.HitTest(QPoint(20, 400)), -1);
}

TEST_F(ProjectsCtrlTest, TheGrabShowsTheFittedChartCentredAndClicksSelectWhatTheyHit) {
    SaveChart(Path("projects/wide.cse"), 200, 100);
    SaveChart(Path("projects/zz.cse"), 3, 3);
    CProjectsCtrl grid(nullptr, CachePath());
    Fit(grid, 300);
    grid.LoadFolder(Path("projects"));
    const QImage shot = grid.viewport()->grab().toImage();
    const QPoint corner = grid.ItemPosition(0);
    const QColor floss(kFlossBgr[2], kFlossBgr[1], kFlossBgr[0]);
    const QColor base = grid.palette().color(QPalette::Base);
    // The picture rectangle is (6, 6)-(121, 91); 57 rows fill it from 6 + 14.
    EXPECT_EQ(shot.pixelColor(corner + QPoint(63, 48)), floss);
    EXPECT_EQ(shot.pixelColor(corner + QPoint(63, 6 + 14)), floss);
    EXPECT_EQ(shot.pixelColor(corner + QPoint(63, 6 + 13)), base);
    EXPECT_EQ(shot.pixelColor(corner + QPoint(63, 6 + 14 + 57)), base);

    QSignalSpy changes(&grid, &CProjectsCtrl::selectionChanged);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.ItemPosition(1) + QPoint(63, 58));
    EXPECT_EQ(grid.GetSelectedPath(), Path("projects/zz.cse"));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.ItemPosition(0) + QPoint(63, 58));
    EXPECT_EQ(grid.GetSelectedPath(), Path("projects/wide.cse"));
    // A click in the left margin hits no item and keeps the selection, so the spy counts two
    // changes for three clicks.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(1, 50));
    EXPECT_EQ(grid.GetSelectedPath(), Path("projects/wide.cse"));
    EXPECT_EQ(changes.count(), 2);

    // A double click in a gap confirms nothing.
    QSignalSpy activated(&grid, &CProjectsCtrl::itemActivated);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(1, 50));
    EXPECT_EQ(activated.count(), 0);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.ItemPosition(1) + QPoint(63, 58));
    EXPECT_EQ(activated.count(), 1);
}

// Records the labels that selection changes invalidate.
class LabelRecordingGrid : public CProjectsCtrl {
public:
    using CProjectsCtrl::CProjectsCtrl;
    std::vector<QString> invalidated;

protected:
    // Passing the call on keeps the real repaint request, so recording does not alter how the grid
    // behaves.
    void InvalidateLabel(const CPaletteItem &item) override {
        invalidated.push_back(item.path);
        CProjectsCtrl::InvalidateLabel(item);
    }
};

TEST_F(ProjectsCtrlTest, SelectingAndDeselectingInvalidatesTheLabels) {
    SaveChart(Path("projects/a.cse"), 2, 2);
    SaveChart(Path("projects/b.cse"), 2, 2);
    LabelRecordingGrid grid(nullptr, CachePath());
    Fit(grid, 300);
    grid.LoadFolder(Path("projects"));
    grid.SelectItem(0);
    EXPECT_EQ(grid.invalidated, std::vector<QString>({Path("projects/a.cse")}));
    // The list goes on from the first selection: a is recorded again because it loses the
    // selection, then b because it gains it.
    grid.SelectItem(1);
    EXPECT_EQ(grid.invalidated,
              std::vector<QString>({Path("projects/a.cse"), Path("projects/a.cse"), Path("projects/b.cse")}));
}

TEST_F(ProjectsCtrlTest, ProfileSwitchesChooseTheItemLayout) {
    // A null key means that both switches are off. The standard label is 20 high at the bottom of
    // the item and 10 in from either side: 127 - 20 = 107 wide, from y 117 - 20 = 97. In the
    // compact layout it lies to the right of the picture and takes the full height.
    struct Case {
        const char *key;
        QSize item, cell;
        QRect label;
    } const cases[] = {
        {nullptr, {127, 117}, {144, 127}, {10, 97, 107, 20}},
        {"SMALLITEMS", {88, 88}, {105, 98}, {10, 68, 68, 20}},
        {"COMPACT", {300, 68}, {300, 78}, {96, 0, 190, 68}},
    };
    for (const Case &c : cases) {
        // Both switches are written in every round because the profile outlives the grid;
        // otherwise SMALLITEMS would still be on in the COMPACT round. The key is tested first
        // since strcmp must not get a null pointer.
        for (const char *key : {"SMALLITEMS", "COMPACT"})
            SetSwitch(key, c.key && std::strcmp(key, c.key) == 0);
        // The layout is known right after construction, so neither a cache path nor a folder is
        // needed.
        CProjectsCtrl grid(nullptr, {});
        SCOPED_TRACE(c.key ? c.key : "standard");
        EXPECT_EQ(grid.Layout().ItemSize(), c.item);
        EXPECT_EQ(grid.Layout().CellSize(), c.cell);
        EXPECT_EQ(grid.Layout().LabelRect(), c.label);
    }
}

TEST_F(ProjectsCtrlTest, TheShadowSwitchAddsTheRaisedFrame) {
    SaveChart(Path("projects/a.cse"), 2, 2);
    // The image is cut to the item, so the coordinates below count from the item's corner and not
    // from the viewport's.
    auto grab = [&](int shadow) {
        SetSwitch("SHADOW", shadow);
        CProjectsCtrl grid(nullptr, CachePath());
        Fit(grid, 300);
        grid.LoadFolder(Path("projects"));
        EXPECT_EQ(grid.Layout().shadow, shadow != 0);
        return grid.viewport()->grab().toImage().copy(QRect(grid.ItemPosition(0), grid.Layout().ItemSize()));
    };
    const QImage plain = grab(0), shadowed = grab(1);
    const QPalette palette = QApplication::palette();
    // One pixel outside the picture rectangle: light at the top, dark at the right.
    EXPECT_EQ(shadowed.pixel(40, 5), palette.color(QPalette::Light).rgb());
    EXPECT_EQ(shadowed.pixel(121, 40), palette.color(QPalette::Dark).rgb());
    // Guards against a palette in which the plain background would pass for the light frame line.
    EXPECT_NE(plain.pixel(40, 5), shadowed.pixel(40, 5));
}

// The drop shadow's artwork: five 5 x 5 pieces of one translucent grey, darkest at the item.
TEST_F(ProjectsCtrlTest, TheShadowBitmapsFadeAwayFromTheItem) {
    struct Case {
        int id;
        QPoint darkest, lightest;
    } const cases[] = {
        {158, {0, 4}, {4, 0}}, // top right: away to the right and upwards
        {159, {0, 2}, {4, 2}}, // right edge: away to the right
        {160, {0, 0}, {4, 4}}, // bottom right: away from the corner
        {162, {2, 0}, {2, 4}}, // bottom edge: away downwards
        {163, {4, 0}, {0, 4}}, // bottom left: away to the left and downwards
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // The conversion gives samples that are not premultiplied, so the colour can be compared
        // at any alpha.
        const QImage piece = App().LoadSkinBitmap(c.id).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(piece.size(), QSize(5, 5));
        EXPECT_EQ(qAlpha(piece.pixel(c.darkest)), 110);
        EXPECT_EQ(qAlpha(piece.pixel(c.lightest)), 22);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // The pixmap may hold premultiplied samples: the faintest lose a few levels.
                const QRgb pixel = piece.pixel(x, y);
                // At alpha 22 one premultiplied step is worth 255 / 22, about 11.6 levels, so
                // rounding to the nearest step shifts a colour by up to 6. The tolerance of 8
                // covers that.
                EXPECT_NEAR(qRed(pixel), 0x40, 8) << x << "," << y;
                EXPECT_NEAR(qGreen(pixel), 0x38, 8) << x << "," << y;
                EXPECT_NEAR(qBlue(pixel), 0x30, 8) << x << "," << y;
                EXPECT_LE(qAlpha(pixel), qAlpha(piece.pixel(c.darkest)));
            }
    }
}

// With the switch the pieces lie along the item's right and bottom edges, blended over the
// window colour, and nothing lies beyond them.
TEST_F(ProjectsCtrlTest, TheShadowIsDrawnAlongTheRightAndBottomEdges) {
    SaveChart(Path("projects/a.cse"), 2, 2);
    auto grab = [&](int shadow) {
        SetSwitch("SHADOW", shadow);
        CProjectsCtrl grid(nullptr, CachePath());
        Fit(grid, 300);
        grid.LoadFolder(Path("projects"));
        const QRect item(grid.ItemPosition(0), grid.Layout().ItemSize());
        // Ten pixels more on the right and at the bottom take in the 5-pixel shadow and a strip of
        // background beyond it.
        return grid.viewport()->grab().toImage().copy(item.adjusted(0, 0, 10, 10));
    };
    const QImage plain = grab(0), shadowed = grab(1);
    const QColor base = QApplication::palette().color(QPalette::Base);
    // One pixel into the right edge piece (alpha 88) and into the bottom one.
    const auto blended = [&](int alpha) {
        // Ordinary alpha blending in whole numbers. On a white window at alpha 88 red becomes (255
        // * 167 + 64 * 88) / 255 = 189.
        const auto mix = [&](int under, int over) { return (under * (255 - alpha) + over * alpha) / 255; };
        return QColor(mix(base.red(), 0x40), mix(base.green(), 0x38), mix(base.blue(), 0x30));
    };
    // The item is 127 x 117, so x = 127 and y = 117 are the first pixels outside it, and one
    // further is the second step of the fade, where alpha has dropped from 110 to 88.
    for (const QPoint at : {QPoint(127 + 1, 60), QPoint(60, 117 + 1)}) {
        SCOPED_TRACE(at.x());
        const QColor drawn = shadowed.pixelColor(at), expected = blended(88);
        // The painter may round differently from the formula above, hence the 2 levels of play.
        EXPECT_NEAR(drawn.red(), expected.red(), 2);
        EXPECT_NEAR(drawn.green(), expected.green(), 2);
        EXPECT_NEAR(drawn.blue(), expected.blue(), 2);
        EXPECT_EQ(plain.pixelColor(at), base);
    }
    // The corner piece at the bottom right, and past the shadow the window colour again.
    EXPECT_NE(shadowed.pixelColor(127, 117), base);
    // The pieces cover 5 pixels, offsets 0 to 4 from the item's edge, so offset 6 is clear of
    // them.
    EXPECT_EQ(shadowed.pixelColor(127 + 6, 60), base);
    EXPECT_EQ(shadowed.pixelColor(60, 117 + 6), base);
}

} // namespace
} // namespace lacewyn::library_testing
