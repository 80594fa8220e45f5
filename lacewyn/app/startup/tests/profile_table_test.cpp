// The profile through a whole run: defaults of an empty profile, the start-up corrections and
// every key written back at the end.
#include "startup_test_support.h"

#include <lacewyn/services/profile_store.h>

#include <QFile>
#include <QSettings>

namespace lacewyn::test {
namespace {

// The key has the form QSettings uses for INI files: the part before the slash is the section.
struct KeyValue {
    const char *key; // "SECTION/KEY"
    const char *value;
};

// Every key the application writes at exit, with the values an empty profile ends with after
// the standard look was chosen.
const KeyValue kDefaultsAfterFirstRun[] = {
    {"RULERS/SHOW", "1"},
    {"RULERS/UNITS", "0"},
    {"INTERFACE/PREFUNITS", "0"},
    {"AUTOSAVE/AUTOSAVE", "0"},
    {"SELECTOR/POSX", "10"},
    {"SELECTOR/POSY", "10"},
    {"INTERFACE/ANIMATION", "1"},
    {"INTERFACE/MENU", "1"},
    {"INTERFACE/GRAPH", "1"},
    {"INTERFACE/WININTERFACE", "1"},
    {"INTERFACE/GraphicMode", "1"},
    {"LAYERS/FASTMOVE", "0"},
    {"TWAIN/SCANNER", ""},
    {"TWAIN/CAMERA", ""},
    {"TWAIN/OTHER", ""},
    {"PRINT/FIT", "1"},
    {"PRINT/SEPARATE", "0"},
    {"PRINT/MARKEACH", "10"},
    {"PRINT/PRINTMARKSDIGITS", "1"},
    {"PRINT/PRINTCENTRAL", "0"},
    {"PRINT/PrintOriginalImgInfo", "1"},
    {"PRINT/PrintPosMark", "1"},
    {"PRINT/PrintPageNum", "1"},
    {"PRINT/PrintCopyrights", "0"},
    {"PRINT/PrintName", "0"},
    {"PRINT/strPrintCopyrights", ""},
    {"PRINT/strPrintName", ""},
    {"PRINT/GRID", "1"},
    {"PALETTES/COLORS", "1"},
    {"PALETTES/STITCHES", "1"},
    {"PALETTES/TOOLS", "1"},
    {"PALETTES/LAYERS", "0"},
    {"PALETTES/NAVIGATOR", "1"},
    {"PALETTES/SELECTOR", "1"},
    {"SYMBOLS/ASDIGITS", "1"},
    {"COLORCORRECTION/PERCENT", "100"},
    {"PREPROCESS/Brightness", "0"},
    {"PREPROCESS/Contrast", "0"},
    {"PREPROCESS/HandDraw", "0"},
    {"PREPROCESS/OptimizePalette", "1"},
    {"COLORSSELECTION/LISTVIEW", "1"},
    {"PATHES/PROJECTS", ""},
};

// Drives whole runs of the program and then looks at the profile file itself, not at the options
// in memory, so a value counts only if it was really written back.
class ProfileTableTest : public StartupTest {
protected:
    // A start and an orderly exit.
    void RunOnce() {
        // A failed assertion leaves only this function: ExitInstance is skipped and the calling
        // test goes on to its own checks.
        ASSERT_TRUE(Start());
        app_->ExitInstance();
    }
    static QString Value(const char *key) {
        QSettings profile(ProfilePath(), QSettings::IniFormat);
        const QVariant value = profile.value(QString::fromLatin1(key));
        // An absent key must differ from one stored empty. TWAIN/SCANNER, for example, is expected
        // to exist with an empty value, and a plain toString would give the same text for both.
        return value.isValid() ? value.toString() : QStringLiteral("<missing>");
    }
};

TEST_F(ProfileTableTest, AnEmptyProfileEndsWithEveryDefaultAndTheSymbolTable) {
    RunOnce();
    // With no stored look the run asks exactly once, and the answer decides the look and palette
    // values in the table.
    EXPECT_EQ(lookQuestions_, 1);
    for (const KeyValue &entry : kDefaultsAfterFirstRun)
        EXPECT_EQ(Value(entry.key), QString::fromLatin1(entry.value)) << entry.key;
    const ChartSymbolTable table = BuildChartSymbolTable();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Value(QStringLiteral("SYMBOLS/SYMTABLE%1").arg(i).toLatin1().constData()),
                  QString::number(table[i]))
            << i;
    // The loop compares the profile with the same function the expectation comes from. These two
    // fixed values also catch a change in the rule itself.
    EXPECT_EQ(Value("SYMBOLS/SYMTABLE5"), "39");
    EXPECT_EQ(Value("SYMBOLS/SYMTABLE255"), "35");
}

TEST_F(ProfileTableTest, TheLookIsAskedBeforeTheFrameExistsAndStored) {
    for (const int look : {kSkinnedLook, kStandardLook}) {
        // Without a profile each pass is a first start. The look stored by the first pass would
        // otherwise keep the second from asking.
        QFile::remove(ProfilePath());
        lookAnswer_ = look;
        int framesWhenAsked = -1;
        env_.chooseLook = [&] {
            framesWhenAsked = framesMade_;
            return lookAnswer_;
        };
        RunOnce();
        // Exactly one frame was made after the question, so this run's frame did not exist yet
        // when it was asked. The comparison is relative, so frames counted in an earlier pass do
        // not matter.
        EXPECT_EQ(framesWhenAsked, framesMade_ - 1);
        EXPECT_EQ(Value("INTERFACE/WININTERFACE"), QString::number(look));
        // The palette default follows the look, so one number is expected under both keys: 0 for
        // the skinned look, 1 for the standard one.
        EXPECT_EQ(Value("PALETTES/COLORS"), QString::number(look));
    }
}

TEST_F(ProfileTableTest, AnEditedSymbolTableKeyIsWrittenByTheRuleAgain) {
    // The stored 99 does not survive the run: entry 5 comes out as 39, the same as with an empty
    // profile.
    WriteProfile("[INTERFACE]\nWININTERFACE=1\n[SYMBOLS]\nSYMTABLE5=99\n");
    RunOnce();
    EXPECT_EQ(Value("SYMBOLS/SYMTABLE5"), "39");
}

struct StoredCase {
    const char *name;
    const char *profile;
    const char *key;
    const char *expected; // after a complete run
};

TEST_F(ProfileTableTest, StoredValuesAreCorrectedAsTheyAreRead) {
    // Each profile stores a look, so no row sets off the question. A palette default follows the
    // look, but a stored palette value wins over it. With MENU and GRAPH both 0 only the menu is
    // switched back on. The name with a comma is quoted because QSettings would otherwise read it
    // as a list of two strings, and it must be written back quoted to come out whole here.
    const StoredCase cases[] = {
        {"palettes follow the standard look", "[INTERFACE]\nWININTERFACE=1\n", "PALETTES/COLORS", "1"},
        {"stitches follow the standard look", "[INTERFACE]\nWININTERFACE=1\n", "PALETTES/STITCHES", "1"},
        {"palettes follow the skinned look", "[INTERFACE]\nWININTERFACE=0\n", "PALETTES/COLORS", "0"},
        {"stitches follow the skinned look", "[INTERFACE]\nWININTERFACE=0\n", "PALETTES/STITCHES", "0"},
        {"stored palettes win", "[INTERFACE]\nWININTERFACE=0\n[PALETTES]\nCOLORS=1\n", "PALETTES/COLORS",
         "1"},
        {"fit 0 reads as 1", "[INTERFACE]\nWININTERFACE=1\n[PRINT]\nFIT=0\n", "PRINT/FIT", "1"},
        {"mark step 0 reads as 10", "[INTERFACE]\nWININTERFACE=1\n[PRINT]\nMARKEACH=0\n", "PRINT/MARKEACH",
         "10"},
        {"menu and graphics off: menu on", "[INTERFACE]\nWININTERFACE=0\nMENU=0\nGRAPH=0\n", "INTERFACE/MENU",
         "1"},
        {"menu and graphics off: graphics stay off", "[INTERFACE]\nWININTERFACE=0\nMENU=0\nGRAPH=0\n",
         "INTERFACE/GRAPH", "0"},
        {"not a number reads as the default", "[INTERFACE]\nWININTERFACE=1\n[RULERS]\nSHOW=yes\n",
         "RULERS/SHOW", "1"},
        {"a comma string survives", "[INTERFACE]\nWININTERFACE=1\n[PRINT]\nstrPrintName=\"Ann, Bo\"\n",
         "PRINT/strPrintName", "Ann, Bo"},
    };
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfile(c.profile);
        RunOnce();
        // Also guards the rows themselves: a question here would mean the seeded look was not
        // read, and the expected values would then rest on the answer instead.
        EXPECT_EQ(lookQuestions_, 0);
        EXPECT_EQ(Value(c.key), QString::fromLatin1(c.expected));
    }
}

} // namespace
} // namespace lacewyn::test
