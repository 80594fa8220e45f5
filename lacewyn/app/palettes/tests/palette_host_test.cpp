/*
 * Shows, destroys and closes each of five palettes through one host and checks that the open flag
 * is exact at every step. Closing leaves the old window waiting for its deferred deletion, so the
 * sequence opens a replacement first and lets the deletion run afterwards. The fixture makes an
 * application context from the test parameter current, so the whole sequence runs once per
 * parameter value.
 */
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/palettes/palette_host.h>
#include <platform/testing/test_application.h>

#include <testing/test_appcontext.h>

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

class PaletteHostTest : public ::testing::TestWithParam<int> {
protected:
    PaletteHostTest() : app(GetParam()) {
        platform::testing::EnsureApplication<QApplication>("palettes-test");
    }
    static void DeliverDeferredDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TestAppContext app;
    ScopedApp scoped{app};
};

TEST_P(PaletteHostTest, OpenFlagsStayExactAfterShowHideAndClose) {
    CLacewyn40Doc doc;
    PaletteHost host;
    int built = 0;
    host.SetBuilder(Palette::Layers, [&](FloatingPalette &window, CLacewyn40Doc &) {
        ++built;
        new QLabel(QStringLiteral("layers"), &window);
    });
    for (Palette palette :
         {Palette::Colors, Palette::StitchTypes, Palette::Tools, Palette::Layers, Palette::Navigator}) {
        EXPECT_FALSE(host.IsOpen(palette));
        host.Show(palette, doc);
        EXPECT_TRUE(host.IsOpen(palette));
        EXPECT_EQ(host.Window(palette)->TemplateId(), PaletteHost::TemplateOf(palette));
        host.Show(palette, doc);
        host.Destroy(palette);
        EXPECT_FALSE(host.IsOpen(palette));
        DeliverDeferredDeletes();
        EXPECT_FALSE(host.IsOpen(palette));

        // The user closes the window: hidden at once, deleted later, the flag exact throughout.
        host.Show(palette, doc);
        host.Window(palette)->close();
        EXPECT_FALSE(host.IsOpen(palette));
        host.Show(palette, doc);
        EXPECT_TRUE(host.IsOpen(palette));
        // The window closed above is deleted here while its replacement is open; that late
        // deletion must not clear the flag the new window has set.
        DeliverDeferredDeletes();
        EXPECT_TRUE(host.IsOpen(palette));
        host.Destroy(palette);
        DeliverDeferredDeletes();
    }
    // The builder runs for the first Show, after Destroy and after close; the second Show finds
    // Layers open and adds nothing, hence 3.
    EXPECT_EQ(built, 3);
}

INSTANTIATE_TEST_SUITE_P(Looks, PaletteHostTest, ::testing::Values(0, 1));

} // namespace
} // namespace lacewyn
