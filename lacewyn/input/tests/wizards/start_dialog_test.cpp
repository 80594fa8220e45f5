/*
 * Checks the dialogs that come before the wizard: the start dialog, the projects browser and Get
 * Picture. The fixture connects a document to a fake interface and a fake picture input, and
 * passes a fake host to the dialogs; what these recorded is compared after a control is clicked or
 * a handler called. Settings such as the last project, the recent list and the TWAIN source names
 * are written to the profile before the dialog that reads them is used. The scanner path runs the
 * start dialog modally, so that test acts from timers inside its event loop.
 */
#include <lacewyn/input/conversion_wizard.h>
#include <lacewyn/input/get_picture_dialog.h>
#include <lacewyn/input/projects_browser.h>
#include <lacewyn/input/start_dialog.h>

#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/model/display_mode.h>
#include <lacewyn/document/project/recent_projects.h>
#include <lacewyn/render/thumbnails/thumbnails.h>

#include "wizard_fixtures.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace lacewyn::wizard_test {
namespace {

class StartDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetUi(&ui);
        doc.m_pInput = &input;
    }
    void TearDown() override {
        doc.SetUi(nullptr);
        doc.m_pInput = nullptr;
    }
    Profile &Settings() { return env.Context().Settings(); }

    // Destroyed in reverse order: the document goes before the input and the ui it was given, and
    // env goes last.
    WizardEnvironment env;
    CountingUi ui;
    FakePictureInput input;
    CLacewyn40Doc doc;
    FakeHost host;
};

TEST_F(StartDialogTest, EachControlEndsWithItsCodeAndFollowUp) {
    Settings().WriteProfileString(QStringLiteral("WIZARD"), QStringLiteral("LASTPROJECT"),
                                  env.Path("last.cse"));
    // An empty file is enough, since the project only has to exist: the test looks at the path the
    // host receives, not at a loaded document.
    QFile(env.Path("last.cse")).open(QIODevice::WriteOnly);
    // The code and the follow-up are independent: the empty grid and the browser end with Rejected
    // like a plain close, so a caller must read FollowUp() to tell them apart.
    struct Case {
        int control;
        int code;
        StartFollowUp followUp;
    } cases[] = {
        {kEmptyGridId, QDialog::Rejected, StartFollowUp::NewGridWizard},
        {kAnotherProjectId, QDialog::Rejected, StartFollowUp::ProjectsBrowser},
        {kLastProjectId, QDialog::Accepted, StartFollowUp::None},
        {kCloseWizardId, QDialog::Rejected, StartFollowUp::None},
    };
    for (const Case &c : cases) {
        // Each control ends the dialog, so each case needs a new one.
        CWizzard dialog(doc, host, nullptr);
        dialog.show();
        static_cast<QAbstractButton &>(dialog.Control(c.control)).click();
        EXPECT_FALSE(dialog.isVisible()) << c.control;
        EXPECT_EQ(dialog.result(), c.code) << c.control;
        EXPECT_EQ(dialog.FollowUp(), c.followUp) << c.control;
    }
    // One entry after four dialogs: the other three controls opened no project.
    EXPECT_EQ(host.opened, std::vector<QString>{env.Path("last.cse")});
}

TEST_F(StartDialogTest, AMissingLastProjectDoesNothing) {
    // The entry is set but no such file is made, so the setting alone must not be enough to end
    // the dialog.
    Settings().WriteProfileString(QStringLiteral("WIZARD"), QStringLiteral("LASTPROJECT"),
                                  env.Path("gone.cse"));
    CWizzard dialog(doc, host, nullptr);
    dialog.show();
    dialog.OnCommand(kLastProjectId);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(StartDialogTest, ShowOnStartIsWrittenAtOnce) {
    CWizzard dialog(doc, host, nullptr);
    dialog.show();
    static_cast<QAbstractButton &>(dialog.Control(kNoStartDialogId)).click();
    // Read while the dialog is still open, to show that the click itself writes the entry. The
    // default of 0 tells a missing entry from the written 1, and the second read shows that
    // closing does not overwrite it.
    EXPECT_EQ(Settings().GetProfileInt(QStringLiteral("WIZARD"), QStringLiteral("SHOWONSTART"), 0), 1);
    dialog.OnCommand(kCloseWizardId);
    EXPECT_EQ(Settings().GetProfileInt(QStringLiteral("WIZARD"), QStringLiteral("SHOWONSTART"), 0), 1);
}

TEST_F(StartDialogTest, TheLookSwitchAsksForTheDialogAgain) {
    CWizzard dialog(doc, host, nullptr);
    dialog.show();
    // Copied as a number before the click, because the click changes the options object itself.
    const int look = env.Context().Options().winInterface;
    static_cast<QAbstractButton &>(dialog.Control(kStandardLookId)).click();
    EXPECT_NE(env.Context().Options().winInterface, look);
    EXPECT_EQ(host.interfaceUpdates, 1);
    // The result is Rejected, as for a plain close, so this flag is what tells the caller to open
    // the dialog again in the new look.
    EXPECT_TRUE(dialog.InterfaceSwitched());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(StartDialogTest, APictureFromDiskGoesToThePictureWizard) {
    const QString path = env.Path("quadrants.png");
    ASSERT_TRUE(QuadrantImage(40, 30).save(path));
    // This file exists but holds no picture, so the load fails and not the search for the file.
    QFile(env.Path("broken.png")).open(QIODevice::WriteOnly);
    // A mode other than DISPLAY_PICTURE, so the test can see that a failed load leaves it alone
    // and a good one changes it.
    doc.m_nDisplayMode = DISPLAY_BLOCKS;
    CWizzard dialog(doc, host, nullptr);
    dialog.show();
    // The failing file comes first and on the same dialog: it must leave the document as it was
    // and the dialog ready for a second attempt.
    input.answer = env.Path("broken.png");
    dialog.OnCommand(kOpenPictureId);
    EXPECT_TRUE(dialog.isVisible()) << "an unreadable file keeps the dialog";
    EXPECT_FALSE(doc.m_pPicture);
    EXPECT_EQ(doc.m_nDisplayMode, DISPLAY_BLOCKS);
    input.answer = path;
    dialog.OnCommand(kOpenPictureId);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.FollowUp(), StartFollowUp::PictureWizard);
    ASSERT_TRUE(doc.m_pPicture);
    EXPECT_EQ(doc.m_pPicture->GetW(), 40);
    EXPECT_EQ(doc.m_nDisplayMode, DISPLAY_PICTURE);
    EXPECT_EQ(doc.m_strPicturePath, path);
}

TEST_F(StartDialogTest, ACancelledGetPictureKeepsTheStartDialog) {
    CWizzard dialog(doc, host, nullptr);
    dialog.show();
    // Takes the place of running Get Picture. The answer false means it was cancelled; true would
    // mean it ended with OK.
    dialog.SetGetPictureRunner([](CWizzard &) { return false; });
    dialog.OnCommand(kAcquirePictureId);
    EXPECT_TRUE(dialog.isVisible());
}

// The scanner path: the picture arrives while Get Picture is open, ContinueWizard ends the start
// dialog, and the picture wizard runs once, after it.
TEST_F(StartDialogTest, AScannedPictureRunsTheWizardOnce) {
    doc.m_pPicture = PictureOf(QuadrantImage(16, 12));
    int wizards = 0;
    // RunStartDialog does not return until the dialog has ended, so this is queued beforehand and
    // runs inside its event loop, where OpenStartDialog() can find the dialog.
    QTimer::singleShot(0, [&] {
        CWizzard *start = OpenStartDialog();
        ASSERT_NE(start, nullptr);
        // The wizard could be started twice here, by ContinueWizard while the start dialog is
        // still open and again by the answer true. The count of one below shows that the two do
        // not add up.
        start->SetGetPictureRunner([&](CWizzard &) {
            doc.m_bContinueWizard = true;
            ContinueWizard(doc, host); // the posted 33109
            return true;               // Get Picture ended with OK
        });
        start->OnCommand(kAcquirePictureId);
    });
    // Every wizard that opens is counted and closed.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The wizard is modal too, and the timer goes on firing in its event loop. Without the
        // reject, RunStartDialog would wait for it forever.
        if (auto *wizard = qobject_cast<CMyWizard *>(QApplication::activeModalWidget())) {
            ++wizards;
            wizard->reject();
        }
    });
    watcher.start(10);
    EXPECT_EQ(RunStartDialog(doc, host), StartDialogEnd::Finished);
    EXPECT_EQ(wizards, 1);
    EXPECT_FALSE(doc.m_bContinueWizard) << "the flag ends with the start dialog";
    EXPECT_EQ(OpenStartDialog(), nullptr);
}

class ProjectsBrowserTest : public StartDialogTest {
protected:
    // The file exists, which keeps it in the list, but its content is no project, so its preview
    // falls back to the grey box.
    QString Project(const QString &name) {
        const QString path = env.Path(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("not a project");
        return path;
    }
    // Writes LAST0, LAST1 and so on in the order given. The order counts, because the browser
    // selects entry 0.
    void List(const QStringList &paths) {
        for (int i = 0; i < paths.size(); ++i)
            Settings().WriteProfileString(QStringLiteral("WIZARD"), QStringLiteral("LAST%1").arg(i),
                                          paths[i]);
    }
};

TEST_F(ProjectsBrowserTest, MissingProjectsDropOutOfTheList) {
    const QString rose = Project("rose.cse");
    const QString ivy = Project("ivy.cse");
    List({rose, env.Path("gone.cse"), ivy});
    CProjectsBrowser browser(doc, host, nullptr);
    browser.show();
    ASSERT_EQ(browser.List().topLevelItemCount(), 2);
    EXPECT_EQ(browser.List().topLevelItem(0)->text(0), QStringLiteral("ivy")) << "rows by name";
    ASSERT_EQ(browser.List().selectedItems().size(), 1);
    // The selection follows the list and not the rows: rose is LAST0 but stands in the second row,
    // below ivy.
    EXPECT_EQ(browser.RowPath(*browser.List().selectedItems().front()), rose) << "entry 0 selected";
    // The list is written back without a gap: ivy moves from LAST2 to LAST1, and LAST2 is emptied
    // so that ivy does not appear twice.
    EXPECT_EQ(ReadRecentProjects(Settings()), (QStringList{rose, ivy}));
    EXPECT_TRUE(Settings().GetProfileString(QStringLiteral("WIZARD"), QStringLiteral("LAST2")).isEmpty());
    // An unreadable project previews as the grey box, centre included.
    ASSERT_FALSE(browser.Preview().isNull());
    const QRgb centre =
        browser.Preview().pixel(browser.Preview().width() / 2, browser.Preview().height() / 2);
    EXPECT_EQ(centre, qRgb(kThumbnailGrey, kThumbnailGrey, kThumbnailGrey));
}

TEST_F(ProjectsBrowserTest, AnEmptyFirstEntryShowsNothing) {
    // Reading stops at the first empty entry, so the project in LAST1 is not reached although its
    // file exists. This is why removals must close their gaps.
    List({QString(), Project("rose.cse")});
    CProjectsBrowser browser(doc, host, nullptr);
    browser.show();
    EXPECT_EQ(browser.List().topLevelItemCount(), 0);
    browser.OnOK();
    EXPECT_EQ(ui.beeps, 1) << "OK with no selection beeps";
    EXPECT_TRUE(browser.isVisible());
}

TEST_F(ProjectsBrowserTest, ColumnClicksSortByPathWithADirectionMemory) {
    // The file names run against the order of the list, so a sort that did nothing would leave the
    // wrong row on top.
    const QString a = Project("b-first.cse");
    const QString b = Project("a-second.cse");
    List({a, b});
    CProjectsBrowser browser(doc, host, nullptr);
    browser.show();
    const auto firstPath = [&] { return browser.RowPath(*browser.List().topLevelItem(0)); };
    // The state is the column number plus one, negative for descending: column 2 gives 3 and,
    // clicked again, -3. The added one lets column 0 have a sign as well.
    browser.OnColumnClick(2);
    EXPECT_EQ(browser.SortState(), 3);
    EXPECT_EQ(firstPath(), b);
    browser.OnColumnClick(2);
    EXPECT_EQ(browser.SortState(), -3);
    EXPECT_EQ(firstPath(), a);
    // Column 0 has not been clicked before, so it starts ascending although the last sort was
    // descending.
    browser.OnColumnClick(0);
    EXPECT_EQ(browser.SortState(), 1);
    EXPECT_EQ(firstPath(), b);
}

TEST_F(ProjectsBrowserTest, OkOpensTheSelectedProject) {
    const QString rose = Project("rose.cse");
    List({rose});
    CProjectsBrowser browser(doc, host, nullptr);
    browser.show();
    // No row has to be clicked first, since entry 0 is selected when the browser opens.
    browser.OnOK();
    EXPECT_EQ(host.opened, std::vector<QString>{rose});
    EXPECT_EQ(browser.result(), QDialog::Accepted);
}

TEST_F(ProjectsBrowserTest, TheSharedListKeepsThirtyTwoNewestLast) {
    QStringList saved;
    // One project more than the list keeps: p0 falls off the front, which leaves p1 first and p32
    // last. The kept entries are LAST0 to LAST31, so LAST32 must stay empty.
    for (int i = 0; i < 33; ++i) {
        saved << Project(QStringLiteral("p%1.cse").arg(i));
        RenewRecentProjects(Settings(), saved.back(), [](const QString &) { return true; });
    }
    const QStringList listed = ReadRecentProjects(Settings());
    ASSERT_EQ(listed.size(), kRecentProjectsKept);
    EXPECT_EQ(listed.front(), saved[1]);
    EXPECT_EQ(listed.back(), saved[32]);
    EXPECT_TRUE(Settings().GetProfileString(QStringLiteral("WIZARD"), QStringLiteral("LAST32")).isEmpty());
}

} // namespace
} // namespace lacewyn::wizard_test

namespace lacewyn::wizard_test {
namespace {

class GetPictureTest : public StartDialogTest {
protected:
    void SetUp() override {
        // An override replaces the base version, so the document's wiring has to be called for
        // explicitly.
        StartDialogTest::SetUp();
        ASSERT_TRUE(QuadrantImage(40, 30).save(env.Path("card.png")));
    }
};

TEST_F(GetPictureTest, TheButtonsWaitWhileASourceIsBusy) {
    CWizardTWAIN dialog(doc, host, nullptr);
    bool busy = true;
    // Captured by reference, so the change of busy below is seen at the next tick. OnTimer is
    // called directly, which saves waiting for a real timer.
    dialog.SetSourceBusy([&busy] { return busy; });
    dialog.show();
    dialog.OnTimer();
    EXPECT_FALSE(dialog.Control(kUseScannerId).isEnabled());
    EXPECT_FALSE(dialog.Control(kUseCameraId).isEnabled());
    busy = false;
    dialog.OnTimer();
    EXPECT_TRUE(dialog.Control(kUseScannerId).isEnabled());
    EXPECT_TRUE(dialog.Control(kUseCameraId).isEnabled());
}

TEST_F(GetPictureTest, TheCameraNeedsALoadedPicture) {
    CWizardTWAIN dialog(doc, host, nullptr);
    // The folder found here is handed on to the file dialog, which input.folders shows below.
    dialog.SetCardFinder([this] { return env.Path("DCIM"); });
    dialog.show();
    input.answer.clear(); // the file dialog is cancelled
    dialog.OnCamera();
    EXPECT_TRUE(dialog.isVisible()) << "a cancelled file dialog keeps Get Picture open";
    EXPECT_EQ(input.folders, std::vector<QString>{env.Path("DCIM")});
    input.answer = env.Path("card.png");
    dialog.OnCamera();
    // Here the picture is in the document before the dialog ends, so Get Picture can close with OK
    // at once, unlike the TWAIN path, where it stays open for a later arrival.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(doc.m_bContinueWizard);
    ASSERT_TRUE(doc.m_pPicture);
}

TEST_F(GetPictureTest, NoCardDoesNothing) {
    CWizardTWAIN dialog(doc, host, nullptr);
    // An empty folder name stands for no card. The file dialog is then not opened at all, so
    // input.folders stays empty.
    dialog.SetCardFinder([] { return QString(); });
    dialog.show();
    dialog.OnCamera();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(input.folders.empty());
}

TEST_F(GetPictureTest, AMissingSourceIsChosenInTheSettingsFirst) {
    // Both entries name a source that is not among input.sources, so either button has to go
    // through the settings before it can acquire.
    Settings().WriteProfileString(QStringLiteral("TWAIN"), QStringLiteral("SCANNER"), QStringLiteral("Old"));
    Settings().WriteProfileString(QStringLiteral("TWAIN"), QStringLiteral("CAMERA"), QStringLiteral("Old"));
    input.sources = {"Flatbed"};
    host.settingsAnswer = true;
    // Plays the user who picks a source in the settings. CAMERA alone is rewritten, so SCANNER
    // still names the missing source for the second half of the test.
    host.onSettings = [this] {
        Settings().WriteProfileString(QStringLiteral("TWAIN"), QStringLiteral("CAMERA"),
                                      QStringLiteral("Flatbed"));
    };
    CWizardTWAIN dialog(doc, host, nullptr);
    dialog.show();
    dialog.OnTwainCamera();
    EXPECT_EQ(host.settingsModes, std::vector<int>{kTwainSettingsCamera});
    // The acquisition uses Flatbed and not Old, so the name is read from the profile again after
    // the settings were accepted.
    EXPECT_EQ(input.acquired, std::vector<std::string>{"Flatbed"});
    EXPECT_EQ(doc.m_strTwainSource, QStringLiteral("Flatbed"));
    EXPECT_TRUE(doc.m_bContinueWizard);
    EXPECT_TRUE(dialog.isVisible()) << "the picture arrives later";
    EXPECT_EQ(OpenGetPictureDialog(), &dialog);

    // The scanner's source is still missing and the settings are cancelled: nothing starts.
    host.settingsAnswer = false;
    dialog.OnScanner();
    EXPECT_EQ(host.settingsModes, (std::vector<int>{kTwainSettingsCamera, kTwainSettingsScanner}));
    EXPECT_EQ(input.acquired.size(), 1u);
}

TEST_F(GetPictureTest, AnInstalledScannerAcquiresAtOnce) {
    Settings().WriteProfileString(QStringLiteral("TWAIN"), QStringLiteral("SCANNER"),
                                  QStringLiteral("Flatbed"));
    // The profile's scanner is among the sources, so the settings are not shown and one call is
    // enough to acquire.
    input.sources = {"Flatbed"};
    CWizardTWAIN dialog(doc, host, nullptr);
    dialog.show();
    dialog.OnScanner();
    EXPECT_TRUE(host.settingsModes.empty());
    EXPECT_EQ(input.acquired, std::vector<std::string>{"Flatbed"});
}

} // namespace
} // namespace lacewyn::wizard_test
