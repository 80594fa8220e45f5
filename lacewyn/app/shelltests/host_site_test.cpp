// The program's host site: the values of every callback slot, text copies into tools'
// buffers, the profile services' read order, the error box, and set-up and freeing.
#include "shellnet_test_support.h"

#include "lacewyn_test_paths.h"

#include "testing/test_appcontext.h"

#include <lacewyn/hostsite/host_site.h>
#include <lacewyn/services/program_strings.h>
#include <platform/module/module.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace lacewyn {
namespace {

// Stands in for the application's windows: it records progress calls and error boxes instead of
// showing them, so that tests can run without anyone to answer.
class FakeShell : public HostSiteShell {
public:
    struct Progress {
        long long code;
        long long total;
        QString text;
    };
    QWidget *MainWindow() const override { return main; }
    bool ProgressDisplay(long long code, long long total, const QString &text) override {
        progress.push_back({code, total, text});
        // Answers for the user: a test sets cancel to true to have the running tool stopped.
        return cancel;
    }
    int ErrorMessageBox(QWidget *, const QString &text, const QString &caption) override {
        // Caption and text are joined in this order, for example "Linear|Tool failed", so that
        // swapped arguments are noticed.
        boxes.push_back(caption + u'|' + text);
        return IDOK;
    }

    // Stays null until a test provides a window of its own.
    QWidget *main = nullptr;
    bool cancel = false;
    std::vector<Progress> progress;
    QStringList boxes;
};

// Expects an id the program has, since a missing one would come back as a null pointer.
QString ProgramString(int id) {
    return QString::fromUtf8(platform::FindModuleString(ProgramStrings(), id));
}

// Sets the host site up before each test and frees it afterwards. The site works with app_ and
// shell_, which as members of the fixture outlive the call in TearDown.
class HostSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::GuiApp();
        // TOOLNUMBER is required: without it InitHostSite answers 0. The LINEAR entries are the
        // INI side of the profile tests.
        test::WriteAll(app_.Folders().ini,
                       "[TOOLS]\r\nTOOLNUMBER=0\r\n[LINEAR]\r\nRadius=12\r\nShape=round\r\n"
                       "Both=ini\r\n");
        ASSERT_EQ(InitHostSite(app_, shell_), 1);
        // The record is not allocated for each set-up: HostSite() can still be read after
        // FreeHostSite, which resets its contents.
        site_ = &HostSite();
    }
    void TearDown() override { FreeHostSite(); }

    // Every slot of these tables answers a plain value whatever its arguments.
    using HostCallback = intptr_t (*)();
    // Reads the table as a plain array of function pointers, so slot n is the callback at position
    // n counted from 0. This holds only while the table contains nothing but callbacks.
    template <typename Table> static intptr_t CallSlot(const Table *table, int slot) {
        return reinterpret_cast<const HostCallback *>(table)[slot]();
    }

    // String 102 is the host name that tools ask for, taken from the program's own table.
    TestAppContext app_{kSkinnedLook, {{102, ProgramString(102)}}};
    FakeShell shell_;
    KV_SITE *site_ = nullptr;
};

TEST_F(HostSiteTest, RecordPointsAtNineInterfacesWithTheirCounts) {
    EXPECT_EQ(site_->version, 1);
    ASSERT_NE(site_->priv, nullptr);
    const std::pair<const uint32_t *, int> versions[] = {
        {&site_->app->version, 13},      {&site_->dialogs->version, 27},  {&site_->selHandler->version, 30},
        {&site_->statusBar->version, 5}, {&site_->imageWnd->version, 17}, {&site_->document->version, 37},
        {&site_->errorOut->version, 2},  {&site_->winMenu->version, 3},   {&site_->services->version, 16},
    };
    for (const auto &[version, count] : versions)
        EXPECT_EQ(*version, (static_cast<uint32_t>(count) << 16) | 1);
    EXPECT_TRUE(QString::fromUtf8(site_->cachePath).endsWith("/lacewyn/LACEWYN4.DDT"));
}

// Freeing must also take the site away from the application, or the application would go on
// handing out a record that has been reset.
TEST_F(HostSiteTest, SiteIsTheApplicationsToolSiteUntilFreed) {
    EXPECT_EQ(app_.ToolSite(), site_);
    FreeHostSite();
    EXPECT_EQ(app_.ToolSite(), nullptr);
    ASSERT_EQ(InitHostSite(app_, shell_), 1); // for TearDown
}

TEST_F(HostSiteTest, ApplicationCallbacksAnswerTheProgramsValues) {
    QWidget main;
    // Set after InitHostSite has run, so the callbacks have to ask the shell at the time of the
    // call and cannot keep an earlier answer.
    shell_.main = &main;
    const KV_HOSTAPP_TABLE &app = *site_->app->table;
    EXPECT_EQ(VXGetMainWnd(site_), &main);
    EXPECT_EQ(app.GetActiveOLEFrameWnd(site_->app), &main);
    EXPECT_NE(VXGetInstance(site_), nullptr);
    EXPECT_EQ(app.GetClientWnd(site_->app), nullptr);
    EXPECT_EQ(app.GetActiveImageWnd(site_->app), nullptr);
    // Not even the main window counts as an image window.
    EXPECT_EQ(app.IsImageWnd(site_->app, &main), 0);
    EXPECT_EQ(app.IsBackupCreatingAllowed(site_->app), 1);
}

// Tools reach the program's help pages: the folder, the contents once it exists, and the page
// whose help id a tool's help string holds.
TEST_F(HostSiteTest, HelpCallbacksLeadToTheProgramsHelpPages) {
    const KV_HOSTAPP_TABLE &app = *site_->app->table;
    const QString folder = app_.Folders().program + QStringLiteral("help/");
    char path[512];
    EXPECT_EQ(app.GetHelpPath(site_->app, path, sizeof path), 1);
    EXPECT_EQ(QString::fromUtf8(path), folder);
    // A buffer of size 0 has no room for the terminator, so the call answers 0 although the folder
    // is known.
    EXPECT_EQ(app.GetHelpPath(site_->app, path, 0), 0);
    // The contents path is given out only when index.html exists, so the same call fails here and
    // succeeds once the file is written.
    EXPECT_EQ(app.GetCntHelpPath(site_->app, path, sizeof path), 0) << "no contents page yet";
    QDir().mkpath(folder);
    test::WriteAll(folder + QStringLiteral("index.html"), "<html></html>");
    EXPECT_EQ(app.GetCntHelpPath(site_->app, path, sizeof path), 1);
    EXPECT_EQ(QString::fromUtf8(path), folder + QStringLiteral("index.html"));

    std::vector<int> shown;
    // The hook records the page ids instead of opening help, which shows below that the failing
    // calls opened nothing.
    app_.SetHelpHook([&](int id) { shown.push_back(id); });
    platform::Module tool = platform::LoadModule(LACEWYN_BIN_DIR "/test_help_tool.so");
    ASSERT_NE(tool, nullptr);
    const struct {
        void *module;
        int stringId;
        int answer;
    } cases[] = {{tool, 20001, 1}, {tool, 20002, 0}, {tool, 20003, 0}, {nullptr, 20001, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(app.CallStandardHelp(site_->app, c.module, c.stringId), c.answer) << c.stringId;
    EXPECT_EQ(shown, std::vector<int>{406});
    // Released after the last call, because CallStandardHelp reads the strings from this module.
    platform::FreeModule(tool);
}

// The result counts the terminator: size 10 gives 9 bytes of the name and returns 10, and a large
// buffer returns the length plus 1. Size 1 leaves room for an empty text alone. A null buffer or a
// size of 0 or less returns 0.
TEST_F(HostSiteTest, HostNameIsCutToTheBufferAndTerminated) {
    const QByteArray name = ProgramString(102).toUtf8();
    char buffer[128];
    // Filled with x so that a missing terminator would make the compared text too long.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(VXGetHostName(site_, buffer, 10), 10);
    EXPECT_EQ(QByteArray(buffer), name.left(9));
    EXPECT_EQ(VXGetHostName(site_, buffer, sizeof buffer), name.size() + 1);
    EXPECT_EQ(QByteArray(buffer), name);
    EXPECT_EQ(VXGetHostName(site_, buffer, 1), 1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(VXGetHostName(site_, buffer, 0), 0);
    EXPECT_EQ(VXGetHostName(site_, buffer, -4), 0);
    EXPECT_EQ(VXGetHostName(site_, nullptr, 10), 0);
}

TEST_F(HostSiteTest, ToolsReadTheProgramsStringsThroughItsModule) {
    char buffer[128];
    const int copied = platform::LoadString(VXGetInstance(site_), 102, buffer, sizeof buffer);
    // LoadString returns the length without the terminator, unlike VXGetHostName, so it serves
    // directly as the size here.
    EXPECT_EQ(QByteArray(buffer, copied), ProgramString(102).toUtf8());
}

// These interfaces have nothing behind them in this program, but tools still call them. The fixed
// answers are part of what tools rely on, including the slots that differ from 0.
TEST_F(HostSiteTest, NeutralInterfacesAnswerTheirFixedValues) {
    for (int slot = 0; slot < kHostDialogsCallbacks; ++slot)
        EXPECT_EQ(CallSlot(site_->dialogs->table, slot), slot == 15 ? 0xFFFFFF : 0) << slot;
    for (int slot = 0; slot < kHostSelHandlerCallbacks; ++slot)
        EXPECT_EQ(CallSlot(site_->selHandler->table, slot), slot == 6 ? -1 : 0) << slot;
    for (int slot = 0; slot < kHostImageWndCallbacks; ++slot) {
        // CallSlot passes no arguments and suits slots that ignore theirs; 9 and 10 are left out
        // of the sweep.
        if (slot != 9 && slot != 10) {
            EXPECT_EQ(CallSlot(site_->imageWnd->table, slot), 0) << slot;
        }
    }
    const KV_HOSTDOCUMENT_TABLE &document = *site_->document->table;
    EXPECT_EQ(document.GetImageObj(site_->document, nullptr), nullptr);
    EXPECT_EQ(document.AddRefObj(site_->document, nullptr), 1);
    EXPECT_EQ(document.ReleaseObj(site_->document, nullptr), 0);
    EXPECT_EQ(document.GetNumberOfLayers(site_->document, nullptr), 1);
    EXPECT_EQ(document.GetActiveLayer(site_->document, nullptr), -1);
    EXPECT_EQ(document.CreateNewLayer(site_->document, nullptr, RECT{}, 0, 0, 0), -1);
    EXPECT_EQ(document.GetObjWA(site_->document, nullptr, 0), nullptr);
    EXPECT_EQ(document.SetDocSize(site_->document, nullptr, 1, 1, 1), 0);
    const SIZE size = document.GetDocSize(site_->document, nullptr);
    // The two sides are combined with OR, so a single comparison shows that both are 0.
    EXPECT_EQ(size.cx | size.cy, 0);
    const KV_HOSTSTATUSBAR_TABLE &bar = *site_->statusBar->table;
    EXPECT_EQ(bar.RegisterSBSource(site_->statusBar, 1, 2, 3), 0);
    EXPECT_EQ(bar.SetSBMessage(site_->statusBar, 1, "x"), 0);
    const KV_HOSTWINMENU_TABLE &menu = *site_->winMenu->table;
    EXPECT_EQ(menu.Value0(site_->winMenu) | menu.Value1(site_->winMenu) | menu.Value2(site_->winMenu), 0);
    // Start with values other than 0, so the checks show that the callback really wrote to them.
    int32_t first = 5, second = 6;
    site_->errorOut->table->GetSBSourceValues(site_->errorOut, &first, &second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // Both output pointers may be null, and the call must simply return.
    site_->errorOut->table->GetSBSourceValues(site_->errorOut, nullptr, nullptr);
    const KV_HOSTSERVICES_TABLE &services = *site_->services->table;
    COLORREF colour = 7;
    EXPECT_EQ(services.Tablet_GetPressure(site_->services, 0, 0), 255);
    EXPECT_EQ(services.GetBackgroundColor(site_->services, &colour), -1);
    EXPECT_EQ(services.GetForegroundColor(site_->services, &colour), -1);
    EXPECT_EQ(services.UpdateToolBar(site_->services, 0), 0);
}

// Collects the repainted areas over several paint events, since Qt may split or delay them. A test
// empties the region before the step it wants to observe.
class PaintRecorder : public QWidget {
public:
    QRegion painted;

protected:
    void paintEvent(QPaintEvent *event) override { painted += event->region(); }
};

TEST_F(HostSiteTest, FastInvalidationUpdatesTheWindow) {
    PaintRecorder window;
    window.resize(100, 100);
    window.show();
    // The first paint after show() covers the window, so it has to be over before the small areas
    // can be told apart.
    test::ProcessEventsUntil([&] { return !window.painted.isEmpty(); }, 2000);
    window.painted = {};
    const auto rectCallback = site_->imageWnd->table->InvalidateFastRect;
    const auto regionCallback = site_->imageWnd->table->InvalidateFastRgn;
    // RECT holds left, top, right and bottom, with right and bottom outside the area. The width is
    // 30 - 10 = 20 and the height 25 - 20 = 5, the QRect expected below.
    const RECT rect{10, 20, 30, 25};
    EXPECT_EQ(rectCallback(site_->imageWnd, &window, &rect), 1);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return !window.painted.isEmpty(); }, 2000));
    EXPECT_EQ(window.painted.boundingRect(), QRect(10, 20, 20, 5));
    window.painted = {};
    const QRegion region(QRect(1, 2, 3, 4));
    EXPECT_EQ(regionCallback(site_->imageWnd, &window, &region), 1);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return !window.painted.isEmpty(); }, 2000));
    EXPECT_EQ(window.painted.boundingRect(), QRect(1, 2, 3, 4));
    // Without a window there is nothing to update, and the callback answers 0.
    EXPECT_EQ(rectCallback(site_->imageWnd, nullptr, &rect), 0);
}

// Reads look in the application's profile first, then in the INI file, and take the caller's
// default last. Radius and Shape stand in the INI file alone, Count in the profile alone, and Both
// in the two with different texts.
TEST_F(HostSiteTest, ProfileReadsTakeTheProfileThenTheIniFile) {
    app_.Settings().WriteProfileString("LINEAR", "Both", "profile");
    app_.Settings().WriteProfileString("LINEAR", "Count", "  41 apples");
    char buffer[32];
    EXPECT_EQ(VXGetProfileInt(site_, "LINEAR", "Radius", 3), 12); // INI only
    // Leading blanks are skipped and the digits before the first other character count, so "  41
    // apples" gives 41. The program's own options are stricter and would reject such a text.
    EXPECT_EQ(VXGetProfileInt(site_, "LINEAR", "Count", 3), 41);  // profile only
    EXPECT_EQ(VXGetProfileInt(site_, "LINEAR", "Missing", 3), 3);
    // The result is the length without the terminator, 7 for "profile".
    EXPECT_EQ(VXGetProfileString(site_, "LINEAR", "Both", "", buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "profile"); // both: the profile wins
    // Section and key are found whatever their case: linear/shape reaches LINEAR/Shape.
    EXPECT_EQ(VXGetProfileString(site_, "linear", "shape", "", buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "round");
    EXPECT_EQ(VXGetProfileString(site_, "LINEAR", "Missing", "dflt", buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "dflt");
    // A size of 3 leaves room for two characters and the terminator, so "round" is cut to "ro" and
    // 2 is returned.
    EXPECT_EQ(VXGetProfileString(site_, "LINEAR", "Shape", "", buffer, 3), 2);
    EXPECT_STREQ(buffer, "ro");
    EXPECT_EQ(VXGetProfileString(site_, "LINEAR", "Shape", "", nullptr, 3), 0);
    EXPECT_EQ(VXGetProfileString(site_, "LINEAR", "Shape", "", buffer, 0), 0);

    EXPECT_NE(VXWriteProfileInt(site_, "Focus", "Amount", -17), 0);
    EXPECT_EQ(VXGetProfileInt(site_, "Focus", "Amount", 0), -17);
    // Numbers are stored as text in the application's profile and not in the INI file.
    EXPECT_EQ(app_.Settings().GetProfileString("Focus", "Amount"), "-17");
    EXPECT_NE(VXWriteProfileString(site_, "Focus", "Name", "\xc3\xa9\xc3\xa9"), 0);
    // The value is two characters of two bytes each. A size of 4 would hold three bytes and the
    // terminator, so the copy steps back to the first whole character and returns 2.
    EXPECT_EQ(VXGetProfileString(site_, "Focus", "Name", "", buffer, 4), 2); // never half a character
    EXPECT_STREQ(buffer, "\xc3\xa9");
    // A null value removes the key, which is why the next read falls through to its default.
    EXPECT_NE(VXWriteProfileString(site_, "Focus", "Name", nullptr), 0);
    EXPECT_EQ(VXGetProfileString(site_, "Focus", "Name", "gone", buffer, sizeof buffer), 4);
}

// Opening reports code -1 with the tool's text, each abort call passes on its position and total,
// and closing reports -2. These four calls make the four records checked below. The answer of the
// abort call is the shell's cancel flag, read afresh every time.
TEST_F(HostSiteTest, ProgressGoesToTheApplicationsDisplay) {
    const KV_HOSTSERVICES_TABLE &services = *site_->services->table;
    EXPECT_EQ(services.OpenProgressIndicator1(site_->services, "Sharpening"), 1);
    EXPECT_EQ(services.ProcessAbortProc(site_->services, 99, 5, 10), 0);
    shell_.cancel = true;
    EXPECT_NE(services.ProcessAbortProc(site_->services, 99, 6, 10), 0);
    services.CloseProgressIndicator(site_->services, 0);
    ASSERT_EQ(shell_.progress.size(), 4u);
    EXPECT_EQ(shell_.progress[0].code, -1);
    EXPECT_EQ(shell_.progress[0].text, "Sharpening");
    EXPECT_EQ(shell_.progress[1].code, 5);
    EXPECT_EQ(shell_.progress[1].total, 10);
    EXPECT_EQ(shell_.progress[3].code, -2);
}

TEST_F(HostSiteTest, ErrorBoxIsThePlainBoxEvenInTheSkinnedLook) {
    // The text comes before the caption in this call. The detail text and the flags do not show up
    // in what the shell receives.
    EXPECT_EQ(VXErrorMessageBox(site_, nullptr, "Tool failed", "Linear", "detail", 0x30), IDOK);
    EXPECT_EQ(shell_.boxes, QStringList{"Linear|Tool failed"});
    // The box must go through the shell and not through the application's own message display.
    EXPECT_TRUE(app_.ShownMessages().empty());

    // Starts as a different icon, so NoIcon below can only have come from the box.
    QMessageBox::Icon icon = QMessageBox::Warning;
    QMessageBox::StandardButtons buttons;
    // ShowPlainErrorBox blocks until the box is closed, so the inspection is queued beforehand and
    // runs inside the box's event loop. The click on OK is what lets the call return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ShowPlainErrorBox(nullptr, "Tool failed", "Linear"), IDOK);
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(HostSiteSetUp, MissingToolNumberFailsAndFreeingIsAlwaysHarmless) {
    test::GuiApp();
    FreeHostSite(); // never set up
    TestAppContext app;
    // The section is there but TOOLNUMBER is missing, which makes the set-up fail: the application
    // gets no tool site and the user sees a message.
    test::WriteAll(app.Folders().ini, "[TOOLS]\r\n");
    FakeShell shell;
    EXPECT_EQ(InitHostSite(app, shell), 0);
    EXPECT_EQ(app.ToolSite(), nullptr);
    EXPECT_FALSE(shell.boxes.isEmpty()); // the host API's own message
    FreeHostSite();
    // Set by hand while no site exists, to show that FreeHostSite clears both flags even when
    // there is nothing else to free.
    HostDialogsFlag() = 1;
    HostSelHandlerFlag() = 1;
    FreeHostSite();
    EXPECT_EQ(HostDialogsFlag(), 0u);
    EXPECT_EQ(HostSelHandlerFlag(), 0u);
    EXPECT_EQ(HostSite().priv, nullptr);
}

// Tools must still work when no cache folder can be made: the set-up succeeds, the path stays
// empty, and no cache file appears in the shared temporary folder instead.
TEST(HostSiteSetUp, WithoutAPerUserCacheFolderToolsRunWithoutACache) {
    test::GuiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
    // A plain file at the place of the cache folder makes it impossible to create a folder below
    // it.
    test::WriteAll(blocker, "x");
    // Put back at the end, because the environment belongs to the whole test process and later
    // tests need their cache folder. If the variable was unset it returns as an empty one, which
    // counts as unset.
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocker));
    TestAppContext app;
    test::WriteAll(app.Folders().ini, "[TOOLS]\r\nTOOLNUMBER=0\r\n");
    FakeShell shell;
    EXPECT_TRUE(HostToolCachePath().isEmpty());
    EXPECT_EQ(InitHostSite(app, shell), 1);
    EXPECT_STREQ(HostSite().cachePath, "");
    FreeHostSite();
    qputenv("XDG_CACHE_HOME", saved);
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/LACEWYN4.DDT")));
}

// The field holds 127 bytes and a terminator. A longer path is dropped and not cut, since a cut
// path would name a different file. The limit counts bytes of UTF-8: 64 characters of two bytes
// each make 128 and no longer fit.
TEST(HostSiteSetUp, CachePathThatDoesNotFitLeavesTheFieldEmpty) {
    KV_SITE site{};
    SetSiteCachePath(site, QString(127, u'a'));
    EXPECT_EQ(std::strlen(site.cachePath), 127u);
    SetSiteCachePath(site, QString(128, u'a'));
    EXPECT_STREQ(site.cachePath, "");
    SetSiteCachePath(site, QString(64, QChar(0x00e9))); // 128 bytes of UTF-8
    EXPECT_STREQ(site.cachePath, "");
}

} // namespace
} // namespace lacewyn
