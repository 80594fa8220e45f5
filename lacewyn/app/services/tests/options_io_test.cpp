/*
 * Stores short INI texts in a temporary folder, reads them back through Profile into AppOptions
 * and compares the fields. One table drives the integer options through missing, stored and
 * unreadable values, and its rows serve again to check what WriteOptions puts in the file. The
 * other tests cover texts, corrected values, defaults that depend on the look, and reading without
 * rewriting. A test has to call Store before ReadAll or Open, since both work on the file stored
 * last.
 */
#include "services_test_support.h"

#include <lacewyn/services/options_io.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// IniPath() is worked out from generation_ at every call, so Open and ReadAll follow the newest
// file without being told its name.
class OptionsIoTest : public ::testing::Test {
protected:
    // QSettings shares what it read of a file until its time or size changes, so every stored
    // profile gets a file of its own.
    QString IniPath() const { return dir_.filePath(QStringLiteral("profile%1.ini").arg(generation_)); }
    Profile Open() const { return Profile(std::make_unique<QSettings>(IniPath(), QSettings::IniFormat)); }
    void Store(const QByteArray &ini) {
        // Raised before the write so that IniPath() already names the new file: the first Store
        // writes profile1.ini, the second profile2.ini.
        ++generation_;
        test::WriteAll(IniPath(), ini);
    }
    // Both passes fill the same AppOptions, early before late, so the late pass can see what the
    // early one has read. The Profile is const, which keeps writing calls out of the reading
    // functions.
    AppOptions ReadAll() const {
        const Profile profile = Open();
        AppOptions options;
        ReadEarlyOptions(profile, options);
        ReadLateOptions(profile, options);
        return options;
    }

    QTemporaryDir dir_;
    // Number of profiles stored so far; 0 means that no file exists yet.
    int generation_ = 0;
};

// Every option with the value it gets from an empty profile and one stored value.
struct OptionCase {
    const char *section;
    const char *key;
    int AppOptions::*member;
    // Expected when the key is missing or unreadable in a profile that holds WININTERFACE=1.
    int fallback;
    // Differs from fallback in every row, otherwise a key that is never looked up would go
    // unnoticed.
    int stored;
};

// Serves as the fallback of PALETTES/COLORS and PALETTES/STITCHES, whose defaults follow the look.
constexpr int kLook = 1; // WININTERFACE stored in every case below
// The stored values must be ones the reader accepts unchanged. MENU and GRAPH can each be 0 here
// because the other one keeps its default of 1; with both at 0 the menu would come back as 1.
const OptionCase kIntOptions[] = {
    {"RULERS", "SHOW", &AppOptions::rulersShow, 1, 0},
    {"RULERS", "UNITS", &AppOptions::rulersUnits, 0, 2},
    {"INTERFACE", "PREFUNITS", &AppOptions::prefUnits, 0, 1},
    {"AUTOSAVE", "AUTOSAVE", &AppOptions::autosave, 0, 1},
    {"SELECTOR", "POSX", &AppOptions::selectorPosX, 10, -40},
    {"SELECTOR", "POSY", &AppOptions::selectorPosY, 10, 300},
    {"INTERFACE", "ANIMATION", &AppOptions::animation, 1, 0},
    {"INTERFACE", "MENU", &AppOptions::menu, 1, 0},
    {"INTERFACE", "GRAPH", &AppOptions::graph, 1, 0},
    {"INTERFACE", "GraphicMode", &AppOptions::graphicMode, 1, 0},
    {"LAYERS", "FASTMOVE", &AppOptions::fastMove, 0, 1},
    {"PRINT", "FIT", &AppOptions::printFit, 1, 3},
    {"PRINT", "SEPARATE", &AppOptions::printSeparate, 0, 1},
    {"PRINT", "MARKEACH", &AppOptions::printMarkEach, 10, 5},
    {"PRINT", "PRINTMARKSDIGITS", &AppOptions::printMarksDigits, 1, 0},
    {"PRINT", "PRINTCENTRAL", &AppOptions::printCentral, 0, 1},
    {"PRINT", "PrintOriginalImgInfo", &AppOptions::printOriginalImgInfo, 1, 0},
    {"PRINT", "PrintPosMark", &AppOptions::printPosMark, 1, 0},
    {"PRINT", "PrintPageNum", &AppOptions::printPageNum, 1, 0},
    {"PRINT", "PrintCopyrights", &AppOptions::printCopyrights, 0, 1},
    {"PRINT", "PrintName", &AppOptions::printName, 0, 1},
    {"PRINT", "GRID", &AppOptions::printGrid, 1, 0},
    {"PALETTES", "COLORS", &AppOptions::palettesColors, kLook, 0},
    {"PALETTES", "STITCHES", &AppOptions::palettesStitches, kLook, 0},
    {"PALETTES", "TOOLS", &AppOptions::palettesTools, 1, 0},
    {"PALETTES", "LAYERS", &AppOptions::palettesLayers, 0, 1},
    {"PALETTES", "NAVIGATOR", &AppOptions::palettesNavigator, 1, 0},
    {"PALETTES", "SELECTOR", &AppOptions::palettesSelector, 1, 0},
    {"SYMBOLS", "ASDIGITS", &AppOptions::symbolsAsDigits, 1, 0},
    {"COLORCORRECTION", "PERCENT", &AppOptions::colorCorrectionPercent, 100, 85},
    {"PREPROCESS", "Brightness", &AppOptions::preprocessBrightness, 0, -20},
    {"PREPROCESS", "Contrast", &AppOptions::preprocessContrast, 0, 30},
    {"PREPROCESS", "HandDraw", &AppOptions::preprocessHandDraw, 0, 1},
    {"PREPROCESS", "OptimizePalette", &AppOptions::preprocessOptimizePalette, 1, 0},
    {"COLORSSELECTION", "LISTVIEW", &AppOptions::colorsSelectionListView, 1, 0},
};

// For RULERS/SHOW and 0 this gives an [INTERFACE] section with WININTERFACE=1, then [RULERS] with
// SHOW=0. An option of INTERFACE gets a second header of the same name, and QSettings merges the
// two sections.
QByteArray IniWith(const OptionCase &option, const QByteArray &value) {
    QByteArray ini = "[INTERFACE]\nWININTERFACE=1\n";
    ini += QByteArray("[") + option.section + "]\n" + option.key + "=" + value + "\n";
    return ini;
}

TEST_F(OptionsIoTest, EveryOptionMissingStoredOrUnreadable) {
    for (const OptionCase &option : kIntOptions) {
        SCOPED_TRACE(std::string(option.section) + "/" + option.key);
        Store("[INTERFACE]\nWININTERFACE=1\n");
        EXPECT_EQ(ReadAll().*option.member, option.fallback);
        Store(IniWith(option, QByteArray::number(option.stored)));
        EXPECT_EQ(ReadAll().*option.member, option.stored);
        // A number with trailing text counts as unreadable as a whole: the option takes its
        // fallback and not 12.
        Store(IniWith(option, "12x"));
        EXPECT_EQ(ReadAll().*option.member, option.fallback);
    }
}

TEST_F(OptionsIoTest, StringOptionsAndEmptyProfile) {
    Store("[TWAIN]\nSCANNER=Flatbed\nCAMERA=Cam 2\n[PRINT]\nstrPrintName=Rose\n[PATHES]\nPROJECTS=/srv/p\n");
    const AppOptions options = ReadAll();
    EXPECT_EQ(options.twainScanner, "Flatbed");
    EXPECT_EQ(options.twainCamera, "Cam 2");
    // Missing texts read as empty, whereas a missing WININTERFACE reads as -1, which keeps it
    // apart from the looks 0 and 1.
    EXPECT_EQ(options.twainOther, "");
    EXPECT_EQ(options.strPrintName, "Rose");
    EXPECT_EQ(options.strPrintCopyrights, "");
    EXPECT_EQ(options.projectsFolder, "/srv/p");
    EXPECT_EQ(options.winInterface, -1);
}

// A value outside the range is replaced by the option's default and not moved to the nearest
// limit: UNITS=3 gives 0, MARKEACH=-1 gives 10, FIT=50000 gives 1. FIT=46340 is still accepted.
// MENU and GRAPH both at 0 are corrected as a pair: the menu returns to 1 and GRAPH keeps its 0,
// so the same text appears twice, once for each field.
TEST_F(OptionsIoTest, OutOfRangeValuesAreCorrected) {
    struct Case {
        QByteArray ini;
        int AppOptions::*member;
        int expected;
    } const cases[] = {
        {"[PRINT]\nFIT=0\n", &AppOptions::printFit, 1},
        {"[PRINT]\nFIT=-3\n", &AppOptions::printFit, 1},
        {"[PRINT]\nFIT=50000\n", &AppOptions::printFit, 1},
        {"[PRINT]\nFIT=46340\n", &AppOptions::printFit, 46340},
        {"[PRINT]\nMARKEACH=-1\n", &AppOptions::printMarkEach, 10},
        {"[PRINT]\nMARKEACH=0\n", &AppOptions::printMarkEach, 10},
        {"[RULERS]\nUNITS=3\n", &AppOptions::rulersUnits, 0},
        {"[RULERS]\nUNITS=-1\n", &AppOptions::rulersUnits, 0},
        {"[INTERFACE]\nPREFUNITS=2\n", &AppOptions::prefUnits, 0},
        {"[INTERFACE]\nMENU=0\nGRAPH=0\n", &AppOptions::menu, 1},
        {"[INTERFACE]\nMENU=0\nGRAPH=0\n", &AppOptions::graph, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        Store(c.ini);
        EXPECT_EQ(ReadAll().*c.member, c.expected);
    }
}

// Neither palette key is stored, so look 0 must give 0 for both and look 1 must give 1. A fixed
// default would fail one of the two rounds.
TEST_F(OptionsIoTest, PalettesFollowTheLookWhenMissing) {
    for (const int look : {0, 1}) {
        Store("[INTERFACE]\nWININTERFACE=" + QByteArray::number(look) + "\n");
        const AppOptions options = ReadAll();
        EXPECT_EQ(options.palettesColors, look);
        EXPECT_EQ(options.palettesStitches, look);
    }
}

TEST_F(OptionsIoTest, ReadingLeavesTheFileUntouched) {
    // FIT, MARKEACH and the MENU/GRAPH pair all need correcting, so a reader that stored its
    // corrections would change the file. The comment, the spaces around the equals sign and the
    // raw backslashes would not survive a rewrite by QSettings either.
    const QByteArray ini = "; hand-written\n[PRINT]\nFIT = 0\nMARKEACH=12x\n\n[INTERFACE]\nMENU=0\nGRAPH=0\n"
                           "[WIZARD]\nLAST1=C:\\a b\\c.cse\n";
    Store(ini);
    // The Profile inside is destroyed on return, and QSettings writes pending changes at that
    // point, so the comparison below would catch them.
    ReadAll();
    EXPECT_EQ(test::ReadAll(IniPath()), ini);
}

TEST_F(OptionsIoTest, WriteStoresEveryKeyAndTheRuleTable) {
    // SYMTABLE5 holds a value that the rule table must replace, while LASTPROJECT is no option and
    // has to survive the write.
    Store("[SYMBOLS]\nSYMTABLE5=200\n[WIZARD]\nLASTPROJECT=/x.cse\n");
    AppOptions options = ReadAll();
    options.printFit = 4;
    options.twainOther = QStringLiteral("Other source");
    {
        // This Profile ends with the block, so the checks below read through a newly opened one.
        Profile profile = Open();
        WriteOptions(profile, options, BuildChartSymbolTable());
        ASSERT_TRUE(profile.Sync());
    }
    Profile profile = Open();
    // The key's number is the index into the table from BuildChartSymbolTable, so entry 5 goes
    // from the stored 200 to 39.
    EXPECT_EQ(profile.GetProfileInt("SYMBOLS", "SYMTABLE5", 0), 39);
    EXPECT_EQ(profile.GetProfileInt("SYMBOLS", "SYMTABLE0", 0), 33);
    EXPECT_EQ(profile.GetProfileInt("SYMBOLS", "SYMTABLE149", 0), 217);
    EXPECT_EQ(profile.GetProfileInt("SYMBOLS", "SYMTABLE255", 0), 35);
    EXPECT_EQ(profile.GetProfileString("WIZARD", "LASTPROJECT"), "/x.cse");
    EXPECT_EQ(profile.GetProfileString("TWAIN", "OTHER"), "Other source");
    // -12345 is the value of no option here, so a key that was not written fails the comparison.
    for (const OptionCase &option : kIntOptions)
        EXPECT_EQ(profile.GetProfileInt(option.section, option.key, -12345), options.*option.member)
            << option.section << "/" << option.key;
    // The stored profile had no WININTERFACE, and the -1 read for it is written out as a value
    // like the others.
    EXPECT_EQ(profile.GetProfileInt("INTERFACE", "WININTERFACE", -12345), -1);
    // The profile had no entry for these keys, so the test asks whether they exist and not what
    // they hold.
    for (const char *key : {"SCANNER", "CAMERA"})
        EXPECT_TRUE(profile.Store().contains(QStringLiteral("TWAIN/") + key));
    EXPECT_TRUE(profile.Store().contains("PATHES/PROJECTS"));
}

} // namespace
} // namespace lacewyn
