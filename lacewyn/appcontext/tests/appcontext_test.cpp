/*
 * Checks the pieces the rest of the program takes from its application context: the chart symbol
 * table, the option defaults, the current-app pointer and the behaviour AppContext adds on top of
 * its virtual functions. The table and the defaults are driven by parameter lists, so a new case
 * is one more entry there. The other tests use TestAppContext and read its records to see what
 * reached the message boxes. The current-app pointer is global state, so tests that set it must
 * leave it null for the ones that follow.
 */
#include <lacewyn/appcontext.h>

#include "testing/test_appcontext.h"

#include <gtest/gtest.h>

#include <set>

namespace lacewyn {
namespace {

struct SymbolCase {
    int index;
    int code;
};

void PrintTo(const SymbolCase &c, std::ostream *os) {
    *os << c.index;
}

class ChartSymbolTableTest : public testing::TestWithParam<SymbolCase> {};

TEST_P(ChartSymbolTableTest, FollowsTheRule) {
    // Being constexpr, this also makes the build fail if the table can no longer be computed at
    // compile time.
    constexpr ChartSymbolTable table = BuildChartSymbolTable();
    EXPECT_EQ(table[GetParam().index], GetParam().code);
}

// The cases sit on both sides of each jump. They fit index + 33 up to 4 (4 gives 37), index + 34
// from 5 to 93 (5 gives 39, so 38 is skipped), index + 68 from 94 to 149 (94 gives 162), and 35
// from 150 on.
INSTANTIATE_TEST_SUITE_P(Boundaries, ChartSymbolTableTest,
                         testing::Values(SymbolCase{0, 33}, SymbolCase{4, 37}, SymbolCase{5, 39},
                                         SymbolCase{6, 40}, SymbolCase{93, 127}, SymbolCase{94, 162},
                                         SymbolCase{105, 173}, SymbolCase{149, 217}, SymbolCase{150, 35},
                                         SymbolCase{255, 35}));

TEST(ChartSymbolTable, UsableSymbolsAreDistinctAndAvoidTheGaps) {
    constexpr ChartSymbolTable table = BuildChartSymbolTable();
    std::set<int> codes;
    // Stops at 150 because the entries after that share the filler code 35 and would fail the
    // distinctness check. insert() reports false in second when a code was already seen.
    for (int i = 0; i < 150; ++i) {
        const int code = table[i];
        EXPECT_TRUE(codes.insert(code).second) << "index " << i;
        EXPECT_NE(code, 38) << "index " << i;
        EXPECT_FALSE(code >= 0x80 && code <= 0xA1) << "index " << i;
    }
}

struct OptionCase {
    const char *name;
    // A pointer to member lets one test body read whichever int option the case names.
    int AppOptions::*member;
    int expected;
};

void PrintTo(const OptionCase &c, std::ostream *os) {
    *os << c.name;
}

class AppOptionsDefaultTest : public testing::TestWithParam<OptionCase> {};

TEST_P(AppOptionsDefaultTest, StartsAtItsDefault) {
    const AppOptions options;
    EXPECT_EQ(options.*GetParam().member, GetParam().expected);
}

// The name becomes the test's suffix through the lambda at the end, so it must be unique and hold
// only letters, digits and underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(
    Keys, AppOptionsDefaultTest,
    testing::Values(
        OptionCase{"RulersShow", &AppOptions::rulersShow, 1},
        OptionCase{"RulersUnits", &AppOptions::rulersUnits, 0},
        OptionCase{"PrefUnits", &AppOptions::prefUnits, 0}, OptionCase{"Autosave", &AppOptions::autosave, 0},
        OptionCase{"SelectorPosX", &AppOptions::selectorPosX, 10},
        OptionCase{"SelectorPosY", &AppOptions::selectorPosY, 10},
        OptionCase{"Animation", &AppOptions::animation, 1}, OptionCase{"Menu", &AppOptions::menu, 1},
        OptionCase{"Graph", &AppOptions::graph, 1}, OptionCase{"WinInterface", &AppOptions::winInterface, -1},
        OptionCase{"GraphicMode", &AppOptions::graphicMode, 1},
        OptionCase{"FastMove", &AppOptions::fastMove, 0}, OptionCase{"PrintFit", &AppOptions::printFit, 1},
        OptionCase{"PrintSeparate", &AppOptions::printSeparate, 0},
        OptionCase{"PrintMarkEach", &AppOptions::printMarkEach, 10},
        OptionCase{"PrintMarksDigits", &AppOptions::printMarksDigits, 1},
        OptionCase{"PrintCentral", &AppOptions::printCentral, 0},
        OptionCase{"PrintOriginalImgInfo", &AppOptions::printOriginalImgInfo, 1},
        OptionCase{"PrintPosMark", &AppOptions::printPosMark, 1},
        OptionCase{"PrintPageNum", &AppOptions::printPageNum, 1},
        OptionCase{"PrintCopyrights", &AppOptions::printCopyrights, 0},
        OptionCase{"PrintName", &AppOptions::printName, 0},
        OptionCase{"PrintGrid", &AppOptions::printGrid, 1},
        OptionCase{"PalettesColors", &AppOptions::palettesColors, -1},
        OptionCase{"PalettesStitches", &AppOptions::palettesStitches, -1},
        OptionCase{"PalettesTools", &AppOptions::palettesTools, 1},
        OptionCase{"PalettesLayers", &AppOptions::palettesLayers, 0},
        OptionCase{"PalettesNavigator", &AppOptions::palettesNavigator, 1},
        OptionCase{"PalettesSelector", &AppOptions::palettesSelector, 1},
        OptionCase{"SymbolsAsDigits", &AppOptions::symbolsAsDigits, 1},
        OptionCase{"ColorCorrectionPercent", &AppOptions::colorCorrectionPercent, 100},
        OptionCase{"PreprocessBrightness", &AppOptions::preprocessBrightness, 0},
        OptionCase{"PreprocessContrast", &AppOptions::preprocessContrast, 0},
        OptionCase{"PreprocessHandDraw", &AppOptions::preprocessHandDraw, 0},
        OptionCase{"PreprocessOptimizePalette", &AppOptions::preprocessOptimizePalette, 1},
        OptionCase{"ColorsSelectionListView", &AppOptions::colorsSelectionListView, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AppOptions, TextOptionsStartEmpty) {
    const AppOptions options;
    // isEmpty() accepts a null string as well as an empty one.
    for (const QString *text : {&options.twainScanner, &options.twainCamera, &options.twainOther,
                                &options.strPrintCopyrights, &options.strPrintName, &options.projectsFolder})
        EXPECT_TRUE(text->isEmpty());
}

// EXPECT_DEATH runs App() in a child process, so the stop does not end the test program, and the
// child's error output must contain the quoted text. SetApp(nullptr) comes first so that an app
// left installed cannot make App() succeed.
TEST(AppAccessDeathTest, AppWithoutSetAppStops) {
    SetApp(nullptr);
    EXPECT_DEATH(App(), "before SetApp");
}

TEST(AppAccess, ScopedAppsNestAndRestore) {
    TestAppContext outer;
    TestAppContext inner;
    {
        ScopedApp outerScope(outer);
        EXPECT_EQ(&App(), &outer);
        {
            ScopedApp innerScope(inner);
            EXPECT_EQ(&App(), &inner);
        }
        EXPECT_EQ(&App(), &outer);
    }
    // Each scope puts back what was current when it began, so this holds only if no app was
    // installed before outerScope.
    EXPECT_EQ(detail::CurrentApp(), nullptr);
}

TEST(AppContext, MessageBoxByIdShowsTheStringOrNothing) {
    TestAppContext app(kStandardLook, {{57, "No such name exists."}});
    EXPECT_EQ(app.StandardMessageBoxId(57, MB_OK | MB_ICONEXCLAMATION), IDOK);
    // No string has id 999, so LoadString gives a null string. The box is still shown and
    // recorded, with empty text, and answers its first button, Yes.
    EXPECT_EQ(app.KvMessageBoxId(999, MB_YESNO), IDYES);
    // An ASSERT, because the lines below index into the list and must not run if it is shorter.
    ASSERT_EQ(app.ShownMessages().size(), 2u);
    EXPECT_EQ(app.ShownMessages()[0].text, "No such name exists.");
    EXPECT_EQ(app.ShownMessages()[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(app.ShownMessages()[0].kvBox);
    EXPECT_EQ(app.ShownMessages()[1].text, "");
    EXPECT_TRUE(app.ShownMessages()[1].kvBox);
}

TEST(AppContext, HelpHookIsCalledOnlyOnceSet) {
    TestAppContext app;
    app.ShowHelp(404); // no hook yet: nothing happens
    std::vector<int> asked;
    app.SetHelpHook([&](int id) { asked.push_back(id); });
    app.ShowHelp(158);
    // Only 158 arrives: the earlier request for 404 was dropped, not kept for the hook.
    EXPECT_EQ(asked, std::vector<int>{158});
}

TEST(AppContext, ColorCorrectionSlotHoldsWithoutOwning) {
    TestAppContext app;
    EXPECT_EQ(app.ColorCorrection(), nullptr);
    alignas(8) unsigned char storage[64];
    // The slot is tested with an address alone; nothing here reads through the pointer. The
    // storage is on the stack, so a context that deleted its correction would be freeing memory it
    // does not own.
    auto *correction = reinterpret_cast<KV_CORRECTCOLORS *>(storage);
    app.SetColorCorrection(correction);
    EXPECT_EQ(app.ColorCorrection(), correction);
    app.SetColorCorrection(nullptr);
    EXPECT_EQ(app.ColorCorrection(), nullptr);
}

} // namespace
} // namespace lacewyn
