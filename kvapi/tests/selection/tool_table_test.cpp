/*
 * Pins down the lookup tables and small calculations that the selection tools share: tool entries,
 * combination flags, cursor names and images, and the style records. Most tests hold a literal
 * table of expected values and walk the whole input range against it, so a changed entry shows up
 * with its index. The flags run through several tests: held keys become a number from 0 to 7, a
 * mode may replace it, and the result picks both a cursor and a combination code. The style tests
 * write raw bytes into a record and read back the values derived from them.
 */
#include "selection/selection_cursors.h"
#include "selection/style_records.h"
#include "selection/tool_table.h"

#include <platform/win32/events.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace kvapi::selection {
namespace {

TEST(SelectionToolTable, TenToolsWithTheirCodesTextsAndDefaultTypes) {
    struct Row {
        const char *name;
        int textId;
        int code;
        int type;
    };
    // Rows are compared by index, so their order is checked along with their contents.
    const Row rows[] = {
        {"Area_Whole", 188, kToolNone, -1},
        {"Area_Rect", 189, kToolRect, FRG_RECT},
        {"Area_Text", 190, kToolText, FRG_TEXT},
        {"Area_Ellipse", 191, kToolEllipse, FRG_ELLIPSE},
        {"Area_Line", 192, kToolLine, FRG_LINE},
        {"Area_Poly", 193, kToolPolygon, FRG_POLYGON},
        {"Area_Wand", 194, kToolWand, FRG_MASK},
        {"Area_Pen", 195, kToolPen, FRG_RECT},
        {"Area_NewText", 196, kToolArtText, FRG_MASK},
        {"Area_SmartS", 197, kToolSmartSelect, FRG_POLYGON},
    };
    ASSERT_EQ(SelectionTools().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const SelectionToolEntry &tool = SelectionTools()[i];
        EXPECT_STREQ(tool.name, rows[i].name);
        EXPECT_LE(std::strlen(tool.name), 12u);
        EXPECT_EQ(tool.textId, rows[i].textId);
        EXPECT_EQ(tool.code, rows[i].code);
        EXPECT_EQ(DefaultFragmentType(tool.code, false), rows[i].type) << tool.name;
        // Compares addresses: the lookup must return the table's own entry and not a copy.
        EXPECT_EQ(FindSelectionTool(rows[i].name), &tool);
        // The entry for the whole picture has no tool code, so there is no way back from code to
        // name to check.
        if (tool.code != kToolNone) {
            EXPECT_STREQ(ToolNameOf(tool.code), tool.name);
        }
    }
    EXPECT_EQ(DefaultFragmentType(kToolPen, true), FRG_ELLIPSE);
    // Names are matched with case, so the lower-case spelling finds nothing.
    EXPECT_EQ(FindSelectionTool("area_rect"), nullptr);
    EXPECT_EQ(ToolNameOf(4), nullptr);
}

TEST(SelectionToolTable, ModesAndKeysGiveTheCombinationFlags) {
    // Modes 2..6 fix the flags; 0 and 1 take the keys; without a selection they are 1.
    const int fixed[] = {-1, -1, 1, 2, 4, 6, 3};
    // The key value is a sum of bits: Shift 1, Ctrl 2, Alt 4. With a selection, mode 1 and keys 5
    // give 5, while mode 5 gives 6 whatever keys are held.
    for (int mode = 0; mode <= 6; ++mode)
        for (int keys = 0; keys < 8; ++keys) {
            EXPECT_EQ(ClickFlags(mode, keys, false), 1);
            EXPECT_EQ(ClickFlags(mode, keys, true), fixed[mode] < 0 ? keys : fixed[mode])
                << mode << " " << keys;
        }
}

TEST(SelectionToolTable, HeldKeysComeFromTheDispatchedEvent) {
    struct Row {
        Qt::KeyboardModifiers modifiers;
        int flags;
    };
    const Row rows[] = {{Qt::NoModifier, 0},
                        {Qt::ShiftModifier, 1},
                        {Qt::ControlModifier, 2},
                        {Qt::AltModifier, 4},
                        {Qt::ControlModifier | Qt::AltModifier, 6},
                        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 7}};
    for (const Row &row : rows) {
        // The modifiers count as held while this object lives, so HeldKeyFlags has to be called
        // inside the same scope.
        const platform::win32::DispatchedModifiers dispatched(row.modifiers);
        EXPECT_EQ(HeldKeyFlags(), row.flags);
    }
}

TEST(SelectionToolTable, EveryFamilyAndFlagsNameACursorAndACode) {
    const char *plain[] = {"RECT", "ELLIPSE", "LINE", "HVLINE", "POLYGON", "PEN", "WAND", "TEXT", "SS"};
    const char *prefix[] = {"RECT", "ELPS", "LINE", "HVLN", "POLY", "PEN", "WAND", "TEXT", "SS"};
    // Indexed by flags. Flags 1 and 5 share a suffix, as do 3 and 7, so seven non-zero values give
    // five different suffixes.
    const char *suffix[] = {"", "_ADD", "_SUB", "_XOR", "_CLIP", "_ADD", "_RSUB", "_XOR"};
    const BITOP codes[] = {0, 14, 2, 6, 8, 14, 4, 6};
    std::set<std::string> names;
    for (int family = 0; family < kCursorFamilyCount; ++family)
        for (int flags = 0; flags < 8; ++flags) {
            // Without flags the long name stands alone, as in ELLIPSE; with flags the short prefix
            // takes a suffix, so family 1 with flags 4 gives ELPS_CLIP.
            const std::string expected =
                flags == 0 ? plain[family] : std::string(prefix[family]) + suffix[flags];
            EXPECT_EQ(CursorName(CursorFamily(family), flags), expected);
            EXPECT_EQ(CombinationCode(flags), codes[flags]);
            names.insert(expected);
        }
    // Nine families with one plain and five suffixed names each: 9 * 6 = 54.
    EXPECT_EQ(names.size(), 54u);
}

TEST(SelectionToolTable, FamiliesOfTheTools) {
    EXPECT_EQ(FamilyOf(kToolRect, false), CursorFamily::Rect);
    EXPECT_EQ(FamilyOf(kToolText, false), CursorFamily::Text);
    EXPECT_EQ(FamilyOf(kToolArtText, false), CursorFamily::Text);
    EXPECT_EQ(FamilyOf(kToolLine, false), CursorFamily::Line);
    EXPECT_EQ(FamilyOf(kToolLine, true), CursorFamily::HvLine);
    EXPECT_EQ(FamilyOf(kToolSmartSelect, false), CursorFamily::SmartSelect);
    // Line, wand, pen, new text and smart select have pages of their own; a null name gets page 2,
    // the same as the rectangle.
    EXPECT_EQ(StylePageOf("Area_Line"), 1);
    EXPECT_EQ(StylePageOf("Area_Wand"), 3);
    EXPECT_EQ(StylePageOf("Area_Pen"), 0);
    EXPECT_EQ(StylePageOf("Area_NewText"), 4);
    EXPECT_EQ(StylePageOf("Area_SmartS"), 5);
    EXPECT_EQ(StylePageOf("Area_Rect"), 2);
    EXPECT_EQ(StylePageOf(nullptr), 2);
}

TEST(SelectionToolTable, TheFiftyFourCursorsAreDistinctAndKept) {
    // Qt keeps references to argc and argv for as long as the application object exists, so they
    // must outlive this function.
    static int argc = 1;
    static char name[] = "selection-cursors";
    static char *argv[] = {name};
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
    // Keyed by name, so the 9 * 8 = 72 combinations fold into 54 entries.
    std::map<std::string, QImage> images;
    for (int family = 0; family < kCursorFamilyCount; ++family)
        for (int flags = 0; flags < 8; ++flags) {
            const QCursor &cursor = SelectionCursor(CursorFamily(family), flags);
            // Asking twice must give the same object, which shows that the cursor is stored and
            // not rebuilt per call.
            EXPECT_EQ(&cursor, &SelectionCursor(CursorFamily(family), flags));
            images[CursorName(CursorFamily(family), flags)] = cursor.pixmap().toImage();
        }
    ASSERT_EQ(images.size(), 54u);
    std::set<QByteArray> distinct;
    // Compares raw pixel bytes, so two names that share one drawing would lower the count.
    for (const auto &[cursorName, image] : images)
        distinct.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    EXPECT_EQ(distinct.size(), 54u);
}

TEST(SelectionStyleRecords, KindsOutsideZeroToFiveAreRefused) {
    StyleRecords styles;
    // Shifted by one so that kind -1 sits at index 0; the zeros at both ends are the refused kinds
    // -1 and 6.
    const int sizes[] = {0, 60, 16, 44, 16, 4, 12, 0};
    for (int kind = -1; kind <= 6; ++kind) {
        EXPECT_EQ(StyleSize(kind), sizes[kind + 1]);
        EXPECT_EQ(styles.Record(kind) != nullptr, IsStyleKind(kind));
        EXPECT_EQ(styles.Field(kind, 0), 0);
    }
    // A field past the record's end reads 0.
    std::memset(styles.Record(kStyleArtText), 0xFF, 60);
    EXPECT_EQ(styles.Field(kStyleArtText, 0), -1);
    EXPECT_EQ(styles.Field(kStyleArtText, 4), 0);
}

TEST(SelectionStyleRecords, LineStyleChoicesMapToHostCodes) {
    // Choices 1 and 2 swap their numbers, 3 and 4 keep them, and anything outside 1 to 4 becomes
    // 0.
    const int expected[] = {0, 2, 1, 3, 4, 0, 0};
    for (int choice = 0; choice <= 6; ++choice)
        EXPECT_EQ(LineStyleCode(choice), expected[choice]);
    EXPECT_EQ(LineStyleCode(-1), 0);
}

// Copied byte for byte into the style record, so field order and widths are part of the layout: 5
// * 4 + 12 * 2 = 44 bytes with no padding.
struct SmoothEdgeRecord {
    int32_t inner, level, relative, sizeMode, unit;
    uint16_t absolute[4], percent[4], percentOf255[4];
};
static_assert(sizeof(SmoothEdgeRecord) == 44);

TEST(SelectionStyleRecords, SmoothEdgeWordAndWidth) {
    // The last two numbers are width and height, not a corner: the relative row relies on 30 + 10
    // = 40.
    const VXRect box{5, 5, 30, 10};
    FRAGMENT rect = CreateRectFrg(&box, 0);
    struct Row {
        SmoothEdgeRecord record;
        FRAGMENT selection;
        int width;
        int word;
    };
    // The word is the level times 16, plus 1 for an absolute size and 2 when inner is set: level
    // 10, absolute and inner give 160 + 1 + 2 = 163. The unit indexes whichever size array
    // applies, so unit 2 in the first row picks 7. A relative size without a selection has nothing
    // to measure and gives 0.
    const Row rows[] = {
        // Absolute sizes: mode 1 takes absolute[i].
        {{0, 3, 0, 1, 2, {1, 2, 7, 4}, {}, {}}, nullptr, 7, 3 * 16 + 1},
        {{1, 10, 0, 1, 0, {9, 0, 0, 0}, {}, {}}, nullptr, 9, 160 + 3},
        // Relative: the bound's width plus height, percent of half.
        {{1, 1, 1, 0, 1, {}, {0, 50, 0, 0}, {}}, rect, 50 * 40 / 200, 16 + 2},
        {{0, 0, 1, 0, 1, {}, {0, 50, 0, 0}, {}}, nullptr, 0, 0},
        // Absolute in another mode: a percentage of 255; levels outside 1..10 add nothing.
        {{0, 11, 0, 2, 3, {}, {}, {0, 0, 0, 40}}, nullptr, 40 * 255 / 100, 1},
    };
    for (const Row &row : rows) {
        StyleRecords styles;
        std::memcpy(styles.Record(kStyleShapes), &row.record, sizeof row.record);
        const auto edge = SmoothEdgeOf(styles, row.selection);
        ASSERT_TRUE(edge);
        EXPECT_EQ(edge->width, row.width);
        EXPECT_EQ(edge->word, row.word);
    }
    // A unit index outside 0..3 gives no answer.
    for (int unit : {-1, 4, 1000}) {
        StyleRecords styles;
        // All other fields are zero, so the unit index alone causes the refusal.
        SmoothEdgeRecord record{};
        record.unit = unit;
        std::memcpy(styles.Record(kStyleShapes), &record, sizeof record);
        EXPECT_FALSE(SmoothEdgeOf(styles, nullptr));
    }
    DeleteFragment(rect);
}

TEST(SelectionStyleRecords, PressureScalesThePenIn64Bits) {
    EXPECT_EQ(PressureScaledSize(20, 512, 1024), 10u);
    EXPECT_EQ(PressureScaledSize(20, 0, 1024), 0u);
    // A tablet range of 0 keeps the size.
    EXPECT_EQ(PressureScaledSize(20, 7, 0), 20u);
    // The product 1.6e19 is too large for a signed 64-bit integer but fits an unsigned one, whose
    // limit is about 1.8e19.
    EXPECT_EQ(PressureScaledSize(4000000000u, 4000000000u, 4000000000u), 4000000000u);
}

} // namespace
} // namespace kvapi::selection
