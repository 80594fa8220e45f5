/*
 * Runs CBrowsePalette over a scratch folder with a fake dialog behind it, and checks its file
 * list, thumbnails, selection, painting, placement and saved state. A typical test saves pictures,
 * opens the palette, calls Rebuild to fill the list and queue the work, then turns the event loop
 * so that thumbnails get made. Destroying a palette writes its database and settings, which later
 * steps read back from disk or from the shared registry.
 */
#include "browser_support.h"
#include "support/test_support.h"

#include "../../src/browse_palette.h"
#include "../../src/registry.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace imgxio::test {
namespace {

class Browser : public ::testing::Test {
protected:
    void SetUp() override {
        dir = UseConverters({BinDir() + "/cvpng.so"});
        folder = dir + "/pics";
        std::filesystem::create_directories(folder);
        database = dir + "/VXBRWS.TMP";
    }

    // The raw view pointer is taken before the move, because the palette owns the view afterwards.
    // Tests use it to set the dialog's selection and to read what the palette sent back.
    std::unique_ptr<CBrowsePalette> Open(FakeDialogView **view = nullptr) {
        auto fake = std::make_unique<FakeDialogView>(QString::fromStdString(folder));
        if (view)
            *view = fake.get();
        auto browser = std::make_unique<CBrowsePalette>(std::move(fake), nullptr, nullptr, nullptr, database);
        // The unique_ptr owns the palette, so a close must not delete it as well.
        browser->setAttribute(Qt::WA_DeleteOnClose, false);
        browser->PlaceWindow(QRect(0, 0, 200, 200));
        // Leaves a viewport of three columns, 140 pixels each, with the scroll bar and frame added
        // on top. The coordinates in the tests depend on this size.
        browser->resize(140 * 3 + browser->verticalScrollBar()->sizeHint().width() +
                            2 * browser->frameWidth(),
                        240 + 2 * browser->frameWidth());
        browser->show();
        return browser;
    }

    // Sends the event straight to the viewport, so its effects can be checked as soon as this
    // returns. A double click sent this way has no press before it.
    void Click(CBrowsePalette &browser, QPoint at, QEvent::Type type = QEvent::MouseButtonPress) {
        QMouseEvent event(type, at, browser.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(browser.viewport(), &event);
    }

    std::string dir, folder, database;
};

TEST_F(Browser, ShowsReadableFilesAndMakesThumbnailsOnePerTurn) {
    SavePicture(folder + "/b10.png", 20, 10, Qt::red);
    SavePicture(folder + "/B9.png", 20, 10, Qt::green);
    WriteText(folder + "/notes.txt", "not a picture");
    WriteText(folder + "/.hidden.png", "");
    auto browser = Open();
    browser->Rebuild();
    // A case-blind comparison letter by letter would put b10 first, since 1 sorts before 9. The
    // text file and the dot file are left out.
    ASSERT_EQ(browser->ShownFiles(), QStringList({QString::fromStdString(folder + "/B9.png"),
                                                  QString::fromStdString(folder + "/b10.png")}));
    // Rebuild has queued both files but made nothing yet. One pass of the event loop then takes
    // exactly one off the queue.
    EXPECT_EQ(browser->PendingThumbnails(), 2);
    EXPECT_TRUE(browser->Database().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(browser->PendingThumbnails(), 1);
    TurnEventLoop();
    EXPECT_EQ(browser->Database().size(), 2u);
    EXPECT_TRUE(browser->DatabaseChanged());
    EXPECT_TRUE(browser->windowTitle().startsWith("Graphic files in folder "));
    // A refill drops what was still to be made.
    browser->Rebuild();
    EXPECT_EQ(browser->PendingThumbnails(), 0);
}

TEST_F(Browser, KnownThumbnailsAreKeptAndChangedFilesRemade) {
    SavePicture(folder + "/a.png", 20, 10, Qt::red);
    {
        // The inner scope matters: the palette's destruction at its end writes the database file
        // that is examined next.
        auto browser = Open();
        browser->Rebuild();
        TurnEventLoop();
    }
    struct stat info {};
    ASSERT_EQ(::stat(database.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto browser = Open();
    browser->Rebuild();
    // The second palette finds the thumbnail in the saved database with a matching file time, so
    // it has nothing to make or save.
    EXPECT_EQ(browser->PendingThumbnails(), 0);
    EXPECT_FALSE(browser->DatabaseChanged());
    const std::string picture = folder + "/a.png";
    // The pair holds access and modification time, both 1000 seconds after 1970.
    const timespec times[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, picture.c_str(), times, 0), 0);
    // A new time on a file already listed does not trigger this refresh. The full Rebuild below
    // compares times and queues the picture again.
    browser->RefreshIfChanged();
    EXPECT_EQ(browser->PendingThumbnails(), 0);
    browser->Rebuild();
    EXPECT_EQ(browser->PendingThumbnails(), 1);
    TurnEventLoop();
    EXPECT_TRUE(browser->DatabaseChanged());
    // File times are kept as 100-nanosecond ticks since 1601. The 11644473600 seconds from 1601 to
    // 1970 are added first, so 1000 becomes 116444746000000000.
    EXPECT_EQ(browser->Database().at(picture)->fileTime, (1000 + 11644473600ull) * 10000000ull);
}

TEST_F(Browser, ClicksAndTheDialogsSelectionMarkCells) {
    for (const char *name : {"a.png", "b.png", "c.png", "d.png"})
        SavePicture(folder + "/" + name, 20, 10, Qt::white);
    FakeDialogView *view = nullptr;
    auto browser = Open(&view);
    browser->Rebuild();
    TurnEventLoop();
    ASSERT_EQ(browser->Columns(), 3);
    // Cells are 140 wide, so x = 150 lies in the second one, b.png.
    Click(*browser, {150, 10});
    EXPECT_EQ(view->nameText, "b.png");
    // x = 425 is past the third column, which ends at 419. The click hits no cell and the name
    // stays as it was.
    Click(*browser, {140 * 3 + 5, 10});
    EXPECT_EQ(browser->HitTest(140 * 3 + 5, 10), -1);
    EXPECT_EQ(view->nameText, "b.png");
    Click(*browser, {150, 10}, QEvent::MouseButtonDblClick);
    EXPECT_EQ(view->oks, 1);

    // The palette learns of the dialog's selection through SyncSelection. Cell 0 is a.png, and
    // d.png is cell 3, the first of the second row, which is why y = 170 is probed below.
    view->selected = {QString::fromStdString(folder + "/a.png"), QString::fromStdString(folder + "/d.png")};
    browser->SyncSelection();
    EXPECT_EQ(browser->SelectionText(), "\"a.png\" \"d.png\"");
    const QImage shot = browser->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 50), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(1, 50), QColor(Qt::black));
    // x = 140 is the left edge of b.png, which is not selected and so has no black frame.
    EXPECT_NE(shot.pixelColor(140, 50), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(0, 170), QColor(Qt::black));
}

TEST_F(Browser, CellsShowTheThumbnailOrARedCross) {
    SavePicture(folder + "/1wide.png", 200, 100, Qt::blue);
    SavePicture(folder + "/2line.png", 1000, 1, Qt::green);
    SavePicture(folder + "/3cut.png", 50, 50, Qt::blue);
    // The first 60 bytes keep the PNG signature and header chunk, 33 bytes together, but not the
    // whole image. The file is still listed, yet no thumbnail can be made from it.
    const std::string cut = ReadText(folder + "/3cut.png").substr(0, 60);
    WriteText(folder + "/3cut.png", cut);
    auto browser = Open();
    browser->Rebuild();
    TurnEventLoop();
    ASSERT_EQ(browser->ShownFiles().size(), 3);
    const CPaletteItem &line = *browser->Database().at(folder + "/2line.png");
    // Scaling 1000 x 1 to a width of 120 gives a height of 0.12, which is held at 1 so the picture
    // does not vanish.
    EXPECT_EQ(line.Width(), 120);
    EXPECT_EQ(line.Height(), 1);
    const QImage shot = browser->viewport()->grab().toImage();
    // 200 x 100 fits to 120 x 60, drawn from (10, 2).
    EXPECT_EQ(shot.pixelColor(10, 2), QColor(Qt::blue));
    // The last pixel inside is 10 + 120 - 1 = 129 across and 2 + 60 - 1 = 61 down. The two checks
    // after it step just outside.
    EXPECT_EQ(shot.pixelColor(129, 61), QColor(Qt::blue));
    EXPECT_NE(shot.pixelColor(130, 61), QColor(Qt::blue));
    EXPECT_NE(shot.pixelColor(10, 62), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(140 + 10, 2), QColor(Qt::green));
    EXPECT_NE(shot.pixelColor(140 + 10, 3), QColor(Qt::green));
    // The third cell starts at x = 280. Its middle and a point near its corner both lie on the
    // cross.
    EXPECT_EQ(shot.pixelColor(280 + 70, 60), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(280 + 12, 12), QColor(Qt::red));
}

TEST_F(Browser, TheScrollRangeShowsTheLastRow) {
    for (int i = 0; i < 7; ++i)
        SavePicture(folder + "/p" + std::to_string(i) + ".png", 4, 4, Qt::white);
    auto browser = Open();
    browser->Rebuild();
    EXPECT_EQ(browser->verticalScrollBar()->minimum(), 0);
    // Seven pictures in three columns make three rows, of which two fit, so the bar moves by one
    // row. At 1 the top left cell is picture 3.
    EXPECT_EQ(browser->verticalScrollBar()->maximum(), 1);
    browser->verticalScrollBar()->setValue(1);
    EXPECT_EQ(browser->HitTest(10, 10), 3);
}

TEST_F(Browser, TheFirstWindowIsCentredAndOffDesktopPlacesFallBack) {
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    auto browser = Open();
    browser->PlaceWindow(QRect(0, 0, 200, 200));
    // With no place stored, the argument is ignored and a 300 x 300 window is centred. On a 1920 x
    // 1080 desktop that would be left 810, top 390.
    EXPECT_EQ(browser->geometry(),
              QRect((desktop.width() - 300) / 2, (desktop.height() - 300) / 2, 300, 300));
    // The first palette has to go before the settings are changed, or its closing would store its
    // own place over them.
    browser.reset();
    Registry &registry = TheRegistry();
    registry.SetSetting("Browse", "Left", "-5000");
    registry.SetSetting("Browse", "Right", "-4000");
    auto moved = Open();
    moved->PlaceWindow(QRect(0, 0, 200, 200));
    EXPECT_EQ(moved->geometry(), QRect(0, 0, 200, 200));
}

TEST_F(Browser, ClosingSavesTheSettingsEvenWhenTheDatabaseCannotBeWritten) {
    SavePicture(folder + "/a.png", 20, 10, Qt::red);
    WriteText(dir + "/file", "x");
    // A plain file stands where the path needs a folder, so writing the database must fail.
    database = dir + "/file/VXBRWS.TMP";
    {
        auto browser = Open();
        browser->Rebuild();
        TurnEventLoop();
        EXPECT_TRUE(browser->DatabaseChanged());
        // Two toggles cancel out, leaving saving switched on, as the stored 1 shows.
        browser->ToggleSaveOnExit();
        browser->ToggleSaveOnExit();
        browser->setGeometry(30, 40, 300, 200);
    }
    Registry &registry = TheRegistry();
    EXPECT_EQ(registry.Setting("Browse", "Left"), "30");
    // Bottom is stored as top plus height, 40 + 200 = 240, whereas QRect::bottom() would give 239.
    EXPECT_EQ(registry.Setting("Browse", "Bottom"), "240");
    EXPECT_EQ(registry.Setting("Browse", "SAVEDB"), "1");
    EXPECT_FALSE(std::filesystem::exists(database));
}

TEST_F(Browser, TheMenuStaysOffWhileASnapwellWindowIsOpen) {
    EXPECT_FALSE(SnapwellWindowOpen());
    QWidget other;
    // The window is recognised by its title, even though it belongs to this same process.
    other.setWindowTitle("Snapwell 2");
    other.show();
    EXPECT_TRUE(SnapwellWindowOpen());
}

TEST_F(Browser, RefreshingTheDatabaseDropsVanishedFiles) {
    SavePicture(folder + "/a.png", 20, 10, Qt::red);
    SavePicture(folder + "/b.png", 20, 10, Qt::red);
    auto browser = Open();
    browser->Rebuild();
    TurnEventLoop();
    std::filesystem::remove(folder + "/a.png");
    browser->RefreshAllDatabase();
    EXPECT_EQ(browser->Database().size(), 1u);
    // Puts a file in place so the deletion has something to remove, whatever the palette has saved
    // so far.
    WriteText(database, "old");
    browser->DeleteDatabaseFile();
    EXPECT_FALSE(std::filesystem::exists(database));
}

} // namespace
} // namespace imgxio::test
