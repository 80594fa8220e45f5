/*
 * Tests the test context itself, since other tests rely on its isolation and its defaults. They
 * cover the temporary folders and profile, the options set from the look, string lookup,
 * message-box answers, status records and the search for program files. Most need no Qt
 * application object; the bitmap test creates one for itself because QPixmap requires it. The file
 * search runs as parameter cases against the same three files, created afresh for each case.
 */
#include "testing/test_appcontext.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace lacewyn {
namespace {

TEST(TestAppContext, FoldersExistInsideItsOwnTemporaryFolder) {
    TestAppContext app;
    const AppFolders &folders = app.Folders();
    for (const QString &folder : {folders.program, folders.userData, folders.brand}) {
        EXPECT_TRUE(folder.startsWith(app.RootPath())) << folder.toStdString();
        EXPECT_TRUE(folder.endsWith(u'/')) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    // The brand folder lies inside userData, so creating it creates both.
    EXPECT_EQ(folders.brand, folders.userData + "DATA/");
    EXPECT_TRUE(folders.ini.startsWith(folders.program));
}

TEST(TestAppContext, ProfileIsItsOwnAndGoneAfterwards) {
    QString profilePath;
    {
        TestAppContext app;
        app.Settings().WriteProfileInt("RULERS", "SHOW", 0);
        ASSERT_TRUE(app.Settings().Sync());
        profilePath = app.Settings().Store().fileName();
        EXPECT_TRUE(profilePath.startsWith(app.RootPath()));
        // A second context alive at the same time sees its own profile: it returns the fallback 1,
        // not the 0 written above.
        EXPECT_EQ(TestAppContext().Settings().GetProfileInt("RULERS", "SHOW", 1), 1);
    }
    // The context has gone out of scope, and its temporary folder was removed with it.
    EXPECT_FALSE(QFile::exists(profilePath));
    // The user's own configuration folder must not have gained an entry either.
    EXPECT_FALSE(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
                               kRegistryKey));
}

TEST(TestAppContext, OptionsFollowTheLook) {
    for (int look : {kSkinnedLook, kStandardLook}) {
        TestAppContext app(look);
        EXPECT_EQ(app.Options().winInterface, look);
        EXPECT_EQ(app.Options().palettesColors, look);
        EXPECT_EQ(app.Options().palettesStitches, look);
        // An option the look does not touch keeps the default of a plain AppOptions.
        EXPECT_EQ(app.Options().printMarkEach, AppOptions().printMarkEach);
    }
}

TEST(TestAppContext, LooksUpStringsInAnyOrder) {
    // Given out of order on purpose: the constructor sorts the ids to 9, 129, 57344. The search
    // for 10 then stops at 129, sees a different id and returns an empty string.
    TestAppContext app(kStandardLook,
                       {{129, "Stitch Projects"}, {57344, "Korvane Lacewyn 4.5"}, {9, "Delete this entry?"}});
    EXPECT_EQ(app.LoadString(kAppTitleStringId), "Korvane Lacewyn 4.5");
    EXPECT_EQ(app.LoadString(9), "Delete this entry?");
    EXPECT_EQ(app.LoadString(129), "Stitch Projects");
    EXPECT_EQ(app.LoadString(10), "");
}

TEST(TestAppContext, AnswersQueuedAnswersThenTheFirstButton) {
    TestAppContext app;
    // The queued answer serves one box only, so the cases below get their first buttons.
    app.QueueAnswer(IDNO);
    EXPECT_EQ(app.KvMessageBox("Swap?", MB_YESNO), IDNO);
    struct {
        unsigned style;
        int answer;
    } const cases[] = {{MB_OK, IDOK},
                       {MB_OKCANCEL, IDOK},
                       {MB_ABORTRETRYIGNORE, IDABORT},
                       {MB_YESNOCANCEL, IDYES},
                       {MB_YESNO, IDYES},
                       {MB_RETRYCANCEL, IDRETRY},
                       {MB_YESNO | MB_ICONQUESTION, IDYES}};
    for (const auto &c : cases)
        EXPECT_EQ(app.StandardMessageBox("?", c.style), c.answer) << c.style;
}

TEST(TestAppContext, RecordsStatusTexts) {
    TestAppContext app;
    app.SetStatusText("Ready");
    app.SetStatusText("");
    EXPECT_EQ(app.StatusTexts(), QStringList({"Ready", ""}));
}

TEST(TestAppContext, SymbolTableAndFontAreTheProgramsOwn) {
    TestAppContext app;
    // The context returns the table from the program's own builder, not a reduced one for tests.
    EXPECT_EQ(app.SymbolTable(), BuildChartSymbolTable());
    EXPECT_EQ(app.DefaultGuiFontName(), "Liberation Sans");
}

TEST(TestAppContext, MissingSkinBitmapIsNull) {
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these locals
    // are declared before it and outlive it.
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QGuiApplication gui(argc, argv);
    EXPECT_TRUE(TestAppContext().LoadSkinBitmap(999999).isNull());
}

struct ResolveCase {
    const char *name;
    const char *lookup;
    bool forWrite;
    const char *expected; // relative to the temporary root, "" for none
};

void PrintTo(const ResolveCase &c, std::ostream *os) {
    *os << c.name;
}

class ResolveProgramFileTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveProgramFileTest, PrefersTheUsersCopyInAnyCase) {
    TestAppContext app;
    // Custom.dat exists in both folders with different case, while CONVERT.INI exists only in the
    // program folder. Opening for writing is enough to create the empty files.
    for (const QString &path : {app.Folders().program + "CONVERT.INI", app.Folders().program + "Custom.dat",
                                app.Folders().userData + "custom.DAT"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const ResolveCase &c = GetParam();
    const QString resolved = app.ResolveProgramFile(c.lookup, c.forWrite);
    // An expected text that starts with its terminating zero means no file, which the context
    // reports as a null string.
    EXPECT_EQ(resolved, *c.expected ? app.RootPath() + "/" + c.expected : QString());
}

// Looking up Custom.dat gives the user's custom.DAT although the program folder has an exact
// match, so folder order outranks spelling. The write case returns a path in userData where no
// file exists yet.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveProgramFileTest,
    testing::Values(ResolveCase{"ProgramCopyInAnyCase", "convert.ini", false, "program/CONVERT.INI"},
                    ResolveCase{"UsersCopyFirst", "Custom.dat", false, "userData/custom.DAT"},
                    ResolveCase{"Missing", "Anchor.dat", false, ""},
                    ResolveCase{"WritesGoToTheUser", "CONVERT.INI", true, "userData/CONVERT.INI"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lacewyn
