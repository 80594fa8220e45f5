/*
 * Checks what a palette leaves behind when it is closed, destroyed or torn down with its set, and
 * where it appears when shown. The parameterised tests run one body per palette and compare the
 * option in memory, its profile entry and the stored position after each step. The placement tests
 * instead start without stored positions and derive the expected coordinates from the fake frame's
 * view rectangle. Deferred deletions are delivered by hand, so a test can look at the state both
 * before and after a closed window is really gone.
 */
#include "palette_test_support.h"

#include <lacewyn/palettes/colors_pal.h>
#include <lacewyn/palettes/palette_set.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace lacewyn::test {
namespace {

struct LifecycleCase {
    Palette palette;
    const char *section;
    // A pointer to member lets the one test body read and set a different option for each palette.
    int AppOptions::*wanted;
    const char *key;
    // When true, Destroy clears the option as the close box does; when false, only the close box
    // does.
    bool everyDestructionClears;
};

class PaletteLifecycleTest : public PaletteTest, public ::testing::WithParamInterface<LifecycleCase> {
protected:
    FloatingPalette *ShowIt() {
        set->Show(GetParam().palette, *doc);
        return set->Host().Window(GetParam().palette);
    }
    // The default of -12345 stands for a missing entry, so an entry that was never written cannot
    // pass for a stored 0 or a real coordinate.
    int Stored(const char *key) { return app.Settings().GetProfileInt(GetParam().section, key, -12345); }
    int Wanted() { return app.Options().*GetParam().wanted; }
    int WantedInProfile() { return app.Settings().GetProfileInt("PALETTES", GetParam().key, -12345); }
    bool IsOpen() const { return set->IsOpen(GetParam().palette); }

    // As a member of the derived fixture the set is destroyed before the frame and document it
    // works with, which belong to the base.
    std::unique_ptr<PaletteSet> set = std::make_unique<PaletteSet>(frame);
};

TEST_P(PaletteLifecycleTest, CloseBoxStoresThePlaceAndClearsTheWish) {
    app.Options().*GetParam().wanted = 1;
    FloatingPalette *window = ShowIt();
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(window->parentWidget(), &frame.main);
    window->move(33, 44);
    window->close();
    EXPECT_FALSE(IsOpen());
    // These checks come before the deferred deletion is delivered, so place and option must be
    // stored by the close itself, not by the later destructor.
    EXPECT_EQ(Stored("POSX"), 33);
    EXPECT_EQ(Stored("POSY"), 44);
    EXPECT_EQ(Wanted(), 0);
    EXPECT_EQ(WantedInProfile(), 0);
    DeliverDeferredDeletes();
    EXPECT_FALSE(IsOpen());

    ShowIt();
    EXPECT_TRUE(IsOpen());
    // The new window must take its position from the profile, since the one that was moved to 33,
    // 44 has been deleted.
    EXPECT_EQ(set->Host().Window(GetParam().palette)->pos(), QPoint(33, 44));
}

TEST_P(PaletteLifecycleTest, HidingKeepsTheWishExceptForTheNavigator) {
    app.Options().*GetParam().wanted = 1;
    ShowIt()->move(70, 80);
    set->Destroy(GetParam().palette);
    EXPECT_FALSE(IsOpen());
    DeliverDeferredDeletes();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Stored("POSX"), 70);
    // The option was set to 1 above, so 1 here means Destroy left it alone; for the Navigator it
    // must have dropped to 0.
    EXPECT_EQ(Wanted(), GetParam().everyDestructionClears ? 0 : 1);
}

TEST_P(PaletteLifecycleTest, ExitDeletesOpenAndClosingPalettesOnce) {
    ShowIt();
    set->Host().Window(GetParam().palette)->close(); // waits for its deferred deletion
    ShowIt();
    EXPECT_TRUE(IsOpen());
    // At this point one window is open and an older one still awaits deletion. Destroying the set
    // must deal with both, and delivering the deferred deletions afterwards would expose a second
    // delete of either.
    set.reset();
    DeliverDeferredDeletes();
    EXPECT_TRUE(frame.main.findChildren<FloatingPalette *>().isEmpty());
}

TEST_P(PaletteLifecycleTest, AStoredPlaceOffTheDesktopCentresThePalette) {
    app.Settings().WriteProfileInt(GetParam().section, "POSX", -5000);
    app.Settings().WriteProfileInt(GetParam().section, "POSY", -5000);
    FloatingPalette *window = ShowIt();
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // QRect::center rounds to whole pixels, so the two centres may differ by one when a width or
    // height is even.
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(window->frameGeometry().center().y() - centre.y()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, PaletteLifecycleTest,
    ::testing::Values(
        LifecycleCase{Palette::Colors, "COLORSPAL", &AppOptions::palettesColors, "COLORS", false},
        LifecycleCase{Palette::StitchTypes, "STITCHSSPAL", &AppOptions::palettesStitches, "STITCHES", false},
        LifecycleCase{Palette::Tools, "TOOLSPAL", &AppOptions::palettesTools, "TOOLS", false},
        LifecycleCase{Palette::Layers, "LAYERSPAL", &AppOptions::palettesLayers, "LAYERS", false},
        LifecycleCase{Palette::Navigator, "NAVIGATORPAL", &AppOptions::palettesNavigator, "NAVIGATOR", true}),
    [](const ::testing::TestParamInfo<LifecycleCase> &info) { return std::string(info.param.section); });

TEST_F(PaletteTest, APaletteNeverShownStoresNoPlace) {
    bool open = false;
    // Deleting the palette without a show runs its destructor alone, which must not write a
    // position the user never chose.
    delete new CColorsPal(&doc->m_params, doc.get(), frame, &open, &frame.main);
    EXPECT_EQ(app.Settings().GetProfileInt("COLORSPAL", "POSX", -12345), -12345);
    EXPECT_FALSE(open);
}

class FirstStartPlacementTest : public PaletteTest {
protected:
    // The view's right edge is 100 + 700 = 800, and the expected top of 118 lies two pixels above
    // its top of 120.
    FirstStartPlacementTest() { frame.viewRect = QRect(100, 120, 700, 400); }
    FloatingPalette *ShowIt(Palette palette) {
        set->Show(palette, *doc);
        return set->Host().Window(palette);
    }
    // Palettes belong to a shown main window, whose frame stands in for theirs until they have one.
    void ShowMainWindow() {
        frame.main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame.main));
    }
    static int Right(const QWidget &window) {
        // QRect::right() would give x + width - 1; the sum gives the edge itself, so it compares
        // directly with 800.
        return window.frameGeometry().x() + window.frameGeometry().width();
    }

    std::unique_ptr<PaletteSet> set = std::make_unique<PaletteSet>(frame);
};

TEST_F(FirstStartPlacementTest, PalettesStackAtTheViewsTopRightCorner) {
    ShowMainWindow();
    const FloatingPalette *tools = ShowIt(Palette::Tools);
    EXPECT_EQ(Right(*tools), 800);
    EXPECT_EQ(tools->pos().y(), 118);

    const FloatingPalette *layers = ShowIt(Palette::Layers);
    EXPECT_EQ(Right(*layers), 800);
    // Each palette starts where the frame of the one before ends, so the expected top is 118 plus
    // the heights already stacked.
    EXPECT_EQ(layers->pos().y(), 118 + tools->frameGeometry().height());

    const FloatingPalette *navigator = ShowIt(Palette::Navigator);
    EXPECT_EQ(Right(*navigator), 800);
    EXPECT_EQ(navigator->pos().y(), 118 + tools->frameGeometry().height() + layers->frameGeometry().height());
}

TEST_F(FirstStartPlacementTest, LayersOpenedAfterTheNavigatorGoBelowIt) {
    ShowMainWindow();
    const FloatingPalette *tools = ShowIt(Palette::Tools);
    const FloatingPalette *navigator = ShowIt(Palette::Navigator);
    // With Layers not yet open the Navigator takes the place directly under the tools; the stack
    // follows the order of opening, not a fixed order.
    EXPECT_EQ(navigator->pos().y(), 118 + tools->frameGeometry().height());
    const FloatingPalette *layers = ShowIt(Palette::Layers);
    EXPECT_EQ(layers->pos().y(), navigator->pos().y() + navigator->frameGeometry().height());
}

TEST_F(FirstStartPlacementTest, WithoutAViewTheyStartAtTenTen) {
    frame.viewRect.reset();
    for (Palette palette : {Palette::Tools, Palette::Layers, Palette::Navigator, Palette::Colors})
        EXPECT_EQ(ShowIt(palette)->pos(), QPoint(10, 10));
}

TEST_F(FirstStartPlacementTest, StitchTypesAndColoursTakeTheViewsLeftCornersClearOfTheTools) {
    ShowMainWindow();
    const QRect tools = ShowIt(Palette::Tools)->frameGeometry();
    const QRect stitches = ShowIt(Palette::StitchTypes)->frameGeometry();
    const QRect colours = ShowIt(Palette::Colors)->frameGeometry();
    EXPECT_EQ(stitches.topLeft(), QPoint(100, 118));
    EXPECT_EQ(colours.left(), 100);
    // Both sides use QRect's inclusive bottom, here 120 + 400 - 1 = 519, so the one-pixel
    // difference cancels out.
    EXPECT_EQ(colours.bottom(), frame.viewRect->bottom());
    EXPECT_FALSE(stitches.intersects(colours));
    EXPECT_FALSE(stitches.intersects(tools));
}

TEST_F(FirstStartPlacementTest, APaletteShownBeforeTheMainWindowIsPlacedAgainWhenItShows) {
    // Asking for winId creates the native window without showing it.
    frame.main.winId(); // the main window exists but is not shown yet
    const FloatingPalette *tools = ShowIt(Palette::Tools);
    EXPECT_EQ(tools->pos().y(), 118);

    frame.viewRect = QRect(40, 300, 900, 500); // where the shown main window puts its view
    frame.main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame.main));
    // The move may come some time after the window is exposed, so the check polls while events
    // run. The new top is 300 - 2 = 298 and the right edge 40 + 900 = 940.
    QTRY_COMPARE(tools->pos().y(), 298);
    EXPECT_EQ(Right(*tools), 940);
}

} // namespace
} // namespace lacewyn::test
