/*
 * Checks how a picture is placed into the selected cells of the chart, first as plain box
 * arithmetic and then through the command itself. The fixture offers a picture of six differently
 * coloured pixels, so the floss found in a cell tells which pixel was put there. Each command test
 * opens the chart, sets the selection and the fake's answers, triggers the action and then reads
 * the base layer. The failing and cancelled cases compare the cells and the undo depth instead.
 * Rows count from the bottom in both the chart and the picture.
 */
#include "settings_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/settings/insert_picture.h>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace settings_commands;

// The fitted box is the largest one of the picture's proportions inside the given box. Spare
// columns are halved with the odd one on the right, spare rows with the odd one above.
TEST(FitPictureBox, NarrowsToTheAspectWithTheSpareLeftOrBelow) {
    struct Case {
        QRect box;
        QSize picture;
        bool keep;
        QRect fitted;
    };
    // In the first case height 4 allows a width of 4 * 3 / 2 = 6, so 6 of the 12 columns are spare
    // and x moves from 4 to 7. In the fourth, width 3 gives height 2 and 7 spare rows: 3 stay
    // below, so y moves from 1 to 4, and 4 stay above. In the last, 50000 * 200000 is
    // 10,000,000,000, which would overflow a 32-bit product.
    const Case cases[] = {
        {{4, 2, 12, 4}, {3, 2}, true, {7, 2, 6, 4}},   // twice as wide: equal bands left and right
        {{4, 2, 13, 4}, {3, 2}, true, {7, 2, 6, 4}},   // odd spare: the extra column on the right
        {{1, 1, 3, 8}, {3, 2}, true, {1, 4, 3, 2}},    // too high: the band below is the half
        {{1, 1, 3, 9}, {3, 2}, true, {1, 4, 3, 2}},    // odd spare: the extra row above
        {{0, 0, 6, 4}, {3, 2}, true, {0, 0, 6, 4}},    // already in proportion
        {{4, 2, 12, 4}, {3, 2}, false, {4, 2, 12, 4}}, // stretched over the box
        {{0, 0, 10, 10}, {0, 2}, true, {}},            // no picture
        // Products beyond 32 bits.
        {{0, 0, 100000, 50000}, {200000, 200000}, true, {25000, 0, 50000, 50000}},
    };
    // The box size goes into the message because the loop would not otherwise show which case
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(FitPictureBox(c.box, c.picture, c.keep), c.fitted)
            << c.box.width() << "x" << c.box.height();
}

// Adds the coloured picture and its matching flosses to the settings fixture, and reads cells back
// as floss numbers.
class InsertPictureTest : public SettingsCommandsTest {
protected:
    // Six flosses of distinct colours; the 3 x 2 picture's pixel (x, y) has floss x + 3y's colour,
    // so each cell names the pixel it came from.
    static constexpr std::array<std::array<uint8_t, 3>, 6> kColours{
        {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {250, 250, 0}, {0, 250, 250}, {250, 0, 250}}};

    // Sets the picture on the fake on each call, so a test that wants an unreadable file must
    // clear it after Open, not before.
    void Open(bool baseOnly = false) {
        SettingsCommandsTest::Open(baseOnly);
        doc->m_params.flosses.resize(kColours.size());
        for (size_t i = 0; i < kColours.size(); ++i) {
            doc->m_params.flosses[i].red = kColours[i][0];
            doc->m_params.flosses[i].green = kColours[i][1];
            doc->m_params.flosses[i].blue = kColours[i][2];
        }
        // Inserted stitches take this kind; the upright test expects it doubled, as 6, in the
        // second byte of the cell.
        doc->m_params.drawStitch = 3;
        files->picture = KvWA2000::Ptr<KvWA2000::WA>(MakePicture(3, 2, [](int x, int y) {
            const auto &c = kColours[static_cast<size_t>(x + 3 * y)];
            return std::tuple<uint8_t, uint8_t, uint8_t>{c[0], c[1], c[2]};
        }));
    }

    // The floss of a base-layer cell, or -1 when it is empty.
    int Floss(int x, int y) const {
        // The empty bit is tested first, since the floss number of an empty cell would say nothing
        // about the picture.
        const auto cell = Cell(doc->m_layers[0]->first, x, y);
        return cell[1] & kEmptyBit ? -1 : cell[0];
    }
};

// The box has exactly the picture's size, so each pixel fills one cell. Pixel (2, 1) has floss 2 +
// 3 * 1 = 5 and belongs in cell (6, 6).
TEST_F(InsertPictureTest, PictureLandsUprightFromTheBottomRow) {
    Open();
    Select({4, 5, 3, 2});
    Trigger(kInsertPicture);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(Floss(4 + x, 5 + y), x + 3 * y) << x << "," << y;
            EXPECT_EQ(Cell(doc->m_layers[0]->first, 4 + x, 5 + y)[1], 3 * 2);
        }
    EXPECT_EQ(StitchedCells(doc->m_layers[0]->first).size(), 6u);
    // The whole insertion is a single undo step, however many cells it fills.
    EXPECT_EQ(UndoDepth(*doc), 1);
    EXPECT_TRUE(doc->m_bChartEdited);
    EXPECT_EQ(files->readTypes, std::vector<int>{16});
    // The composed chart shows it.
    EXPECT_EQ(Cell(doc->m_pStitchImage, 6, 6)[0], 5);
}

// Each pixel covers 4 columns and 2 rows here. Offset (5, 3) in the box reads column 5 * 3 / 12 =
// 1 and row 3 * 2 / 4 = 1, which is floss 4.
TEST_F(InsertPictureTest, WithoutCtrlThePictureIsStretchedOverTheBox) {
    Open();
    Select({2, 1, 12, 4});
    Trigger(kInsertPicture);
    EXPECT_FALSE(commands->KeepInsertProportions());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(Floss(2 + x, 1 + y), x * 3 / 12 + 3 * (y * 2 / 4)) << x << "," << y;
}

// At both widths the picture takes 6 columns. Width 12 leaves bands of 3 and 3, width 13 leaves 3
// and 4, which is why the right band may differ by 1.
TEST_F(InsertPictureTest, CtrlKeepsProportionsWithEqualBandsLeftAndRight) {
    for (const int width : {12, 13}) {
        Open();
        answering.modifiers = Qt::ControlModifier;
        Select({2, 1, width, 4});
        Trigger(kInsertPicture);
        EXPECT_TRUE(commands->KeepInsertProportions());
        int left = 0, right = 0;
        // The bound on x ends the count if the row is empty, so a failed insertion shows up as a
        // wrong band width.
        for (int x = 0; x < width && Floss(2 + x, 1) < 0; ++x)
            ++left;
        for (int x = width - 1; x >= 0 && Floss(2 + x, 1) < 0; --x)
            ++right;
        EXPECT_EQ(left, 3);
        EXPECT_NEAR(right, left, 1);
        // The used part is six columns: two per picture column.
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 4; ++y)
                EXPECT_EQ(Floss(5 + x, 1 + y), x / 2 + 3 * (y / 2));
    }
}

TEST_F(InsertPictureTest, CtrlPressedOnlyAfterTheDialogStillKeepsProportions) {
    Open();
    Select({2, 1, 12, 4});
    // The keys are read again once the picture is read.
    files->beforeAnswer = [this] { answering.modifiers = Qt::ControlModifier; };
    // Ctrl is not held when the command starts; the fake sets it from inside the open dialog's
    // call, just before it returns the path.
    Trigger(kInsertPicture);
    EXPECT_TRUE(commands->KeepInsertProportions());
    // Column 2 lies in the left band of 3 columns, and column 5 is the first one the picture uses.
    EXPECT_LT(Floss(2, 1), 0);
    EXPECT_EQ(Floss(5, 1), 0);
}

// The base layer has to start empty inside the shape, because those cells are expected to be empty
// afterwards.
TEST_F(InsertPictureTest, InvertedSelectionFillsExactlyTheCellsOutsideTheShape) {
    Open(true);
    Select({5, 3, 4, 5}, true);
    Trigger(kInsertPicture);
    int outside = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            // The selected shape covers columns 5 to 8 and rows 3 to 7, so the upper bounds are
            // exclusive.
            const bool inside = x >= 5 && x < 9 && y >= 3 && y < 8;
            EXPECT_EQ(Floss(x, y) >= 0, !inside) << x << "," << y;
            outside += !inside;
        }
    EXPECT_EQ(static_cast<int>(StitchedCells(doc->m_layers[0]->first).size()), outside);
    // The whole chart is the box: the picture's top-right pixel lands in the top-right cell.
    EXPECT_EQ(Floss(kColumns - 1, kRows - 1), 5);
    EXPECT_EQ(Floss(0, 0), 0);
}

// The selection is 3 x 2, so corners (0, 0) and (2, 1) show the first and the last pixel. The
// current layer must keep both its cells and its place as the current one.
TEST_F(InsertPictureTest, WritesTheBaseLayerWhenAnotherLayerIsCurrent) {
    Open();
    doc->SetCurrentLayer(kScaledLayer);
    const auto scaledBefore = StitchedCells(doc->m_layers[kScaledLayer]->first);
    Select({0, 0, 3, 2});
    Trigger(kInsertPicture);
    EXPECT_EQ(Floss(0, 0), 0);
    EXPECT_EQ(Floss(2, 1), 5);
    EXPECT_EQ(StitchedCells(doc->m_layers[kScaledLayer]->first), scaledBefore);
    EXPECT_EQ(doc->GetCurrentLayerIndex(), kScaledLayer);
}

TEST_F(InsertPictureTest, UnreadableOrCancelledFileChangesNothing) {
    for (const bool cancelled : {false, true}) {
        // A new fake starts each pass with empty records and the default answer. It must be in
        // place before Open, which hands it to the service registry.
        files = std::make_shared<FakePictureFiles>();
        Open();
        Select({0, 0, 6, 4});
        if (cancelled)
            files->answer.clear();
        else
            files->picture = nullptr;
        const auto before = StitchedCells(doc->m_layers[0]->first);
        Trigger(kInsertPicture);
        EXPECT_EQ(StitchedCells(doc->m_layers[0]->first), before);
        EXPECT_EQ(UndoDepth(*doc), 0);
        EXPECT_FALSE(doc->m_bChartEdited);
        // A cancelled dialog gives no path and nothing is read; the unreadable file is tried
        // exactly once.
        EXPECT_EQ(files->readPaths.size(), cancelled ? 0u : 1u);
    }
}

TEST_F(InsertPictureTest, WithoutASelectionAsksForOneFirst) {
    Open();
    Trigger(kInsertPicture);
    EXPECT_EQ(answering.messages, std::vector<int>{IDS_SELECT_REGION_FIRST});
    // An empty filter list shows that the open dialog was never reached.
    EXPECT_TRUE(files->filters.isEmpty());
    EXPECT_EQ(UndoDepth(*doc), 0);
}

TEST_F(InsertPictureTest, OffersEveryReadFormatStartingInTheSaveFolder) {
    Open();
    t.app.Settings().WriteProfileString(QStringLiteral("MAIN"), QStringLiteral("SAVEFOLDER"),
                                        QStringLiteral("/home/pictures/"));
    Select({0, 0, 3, 2});
    Trigger(kInsertPicture);
    ASSERT_EQ(files->filters.size(), 1);
    EXPECT_EQ(files->folders, QStringList{QStringLiteral("/home/pictures/")});
    // The first filter joins the patterns of the single formats. Each pattern is followed by its
    // upper-case form, so *.jpg;*.jpeg becomes *.jpg *.JPG *.jpeg *.JPEG.
    EXPECT_TRUE(
        files->filters[0].startsWith(QStringLiteral("All supported files (*.jpg *.JPG *.jpeg *.JPEG *.tif")))
        << files->filters[0].toStdString();
    EXPECT_TRUE(files->filters[0].contains(QStringLiteral(";;TIFF files (*.tif *.TIF)")));
}

TEST_F(InsertPictureTest, WithoutPictureFilesTheCommandIsDisabled) {
    Open();
    services.Withdraw<PictureFileService>();
    // The gate is read during an update pass, so the action changes only after UpdateAll, both
    // here and when the service returns. The row itself stays present while disabled.
    table->UpdateAll();
    EXPECT_TRUE(table->State(kInsertPicture).present);
    EXPECT_FALSE(table->Action(kInsertPicture)->isEnabled());
    services.Provide(files);
    table->UpdateAll();
    EXPECT_TRUE(table->Action(kInsertPicture)->isEnabled());
}

} // namespace
} // namespace lacewyn
