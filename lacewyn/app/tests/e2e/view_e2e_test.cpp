// The pattern view of the running program: a picture opened through Load Picture is drawn upright
// where the zoom puts it, in the initial picture and in picture editing after a rotation; the
// rulers measure what was loaded, in both looks; a project opened into a fresh window is drawn
// where the initial zoom puts it, from its top left, with scroll bars.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/palettes/frame_palettes.h>
#include <lacewyn/palettes/navigator_pal.h>
#include <lacewyn/palettes/palette_set.h>
#include <lacewyn/rulers/frame_rulers.h>
#include <lacewyn/rulers/ruler_strip.h>
#include <lacewyn/startup/main_frame_shell.h>
#include <lacewyn/view/lacewyn40_view.h>

#include <QScrollBar>

#include <array>

namespace lacewyn::e2e {
namespace {

// The quadrants' colours: top left, top right, bottom left, bottom right.
using QuadrantColours = std::array<QRgb, 4>;
constexpr QuadrantColours kUpright{0xFFE01010, 0xFF10C010, 0xFF1020E0, 0xFFE0D010};
// The same picture turned right by 90 degrees: the bottom left comes to the top left.
constexpr QuadrantColours kTurnedRight{kUpright[2], kUpright[0], kUpright[3], kUpright[1]};

QImage QuadrantPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2, h = size.height() / 2;
    for (int q = 0; q < 4; ++q)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x + (q % 2) * w, y + (q / 2) * h, kUpright[size_t(q)]);
    return image;
}

// Colours from a file go through the display library; they may differ by a rounding step.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
           std::abs(qBlue(a) - qBlue(b)) <= 4;
}

class ViewTest : public ProgramTest {
protected:
    // Expects the view to show a picture of the given size (as shown now) in these quadrants,
    // sampled in the middle of each, at the view's zoom and scroll position.
    void ExpectShown(QSize picture, const QuadrantColours &colours) {
        const QImage shot = GrabView().convertToFormat(QImage::Format_RGB32);
        int num = 0, den = 0;
        View().GetZoom(&num, &den);
        const QPoint scroll = View().GetScrollPosition();
        for (int q = 0; q < 4; ++q) {
            const QPoint pixel((q % 2 * 2 + 1) * picture.width() / 4, (q / 2 * 2 + 1) * picture.height() / 4);
            const QPoint at = QPoint(pixel.x() * num / den, pixel.y() * num / den) - scroll;
            ASSERT_TRUE(shot.rect().contains(at)) << q;
            EXPECT_TRUE(Near(shot.pixel(at), colours[size_t(q)]))
                << "quadrant " << q << " at " << at.x() << "," << at.y() << ": " << std::hex
                << shot.pixel(at);
        }
    }
};

TEST_F(ViewTest, APictureIsShownUprightInTheInitialPicture) {
    ASSERT_TRUE(StartProgram());
    OpenPicture(WritePicture(QStringLiteral("quadrants.png"), QuadrantPicture({256, 192})));
    // The standard look starts editing the new picture; finishing without an edit shows it as it came.
    ASSERT_TRUE(RunCommand(kFinishEditing));
    ASSERT_EQ(Document().m_nDisplayMode, DISPLAY_PICTURE);
    ASSERT_FALSE(Document().m_bPictureEditing);
    ExpectShown({256, 192}, kUpright);
}

TEST_F(ViewTest, APictureTurnedWhileEditingIsShownTurned) {
    ASSERT_TRUE(StartProgram());
    OpenPicture(WritePicture(QStringLiteral("quadrants.png"), QuadrantPicture({256, 192})));
    ASSERT_TRUE(Document().m_bPictureEditing);
    ASSERT_TRUE(RunCommand(kRotateRight90));
    ExpectShown({192, 256}, kTurnedRight);
}

// The navigator's thumbnail follows an edit: after a turn it shows the turned picture.
TEST_F(ViewTest, TheNavigatorShowsThePictureTurnedWhileEditing) {
    ASSERT_TRUE(StartProgram());
    OpenPicture(WritePicture(QStringLiteral("quadrants.png"), QuadrantPicture({256, 192})));
    ASSERT_TRUE(Document().m_bPictureEditing);
    Document().ShowNavigator(true);
    CNavigatorPal *navigator =
        dynamic_cast<MainFrameShell &>(*Program().Frame()).Palettes().Palettes().Navigator();
    ASSERT_TRUE(navigator);
    const CNavigatorWnd &wnd = navigator->Navigator();
    // The thumbnail's colour a quarter of the way in from its top left corner.
    const auto topLeft = [&wnd] {
        const RECT box = wnd.ThumbnailRect();
        return wnd.Thumbnail().pixel((box.right - box.left) / 4, (box.bottom - box.top) / 4);
    };
    const auto wide = [&wnd] {
        const RECT box = wnd.ThumbnailRect();
        return box.right - box.left > box.bottom - box.top;
    };
    EXPECT_TRUE(wide());
    EXPECT_TRUE(Near(topLeft(), kUpright[0])) << std::hex << topLeft();
    ASSERT_TRUE(RunCommand(kRotateRight90));
    EXPECT_FALSE(wide());
    EXPECT_TRUE(Near(topLeft(), kTurnedRight[0])) << std::hex << topLeft();
}

TEST_F(ViewTest, RulersMeasureALoadedPictureInBothLooks) {
    for (const int look : {kStandardLook, kSkinnedLook}) {
        SCOPED_TRACE(look == kStandardLook ? "standard look" : "graphical look");
        ASSERT_TRUE(StartProgram({QStringLiteral("-nologo")}, look));
        OpenPicture(WritePicture(QStringLiteral("quadrants.png"), QuadrantPicture({256, 192})));
        Settle();
        FrameRulers &rulers = Frame().Rulers();
        ASSERT_TRUE(rulers.Shown());
        for (RulerStrip *strip : {&rulers.Horizontal(), &rulers.Vertical()}) {
            EXPECT_FALSE(strip->Layout().ticks.empty());
            ASSERT_FALSE(strip->Layout().labels.empty());
            // The first label's tick is drawn across the strip.
            const QImage shown = strip->grab().toImage();
            const int pos = strip->Layout().labels.front().pos;
            const QPoint at = strip == &rulers.Horizontal() ? QPoint(pos, shown.height() / 2)
                                                            : QPoint(shown.width() / 2, pos);
            EXPECT_EQ(qGray(shown.pixel(at)), 0) << pos;
        }
        EndProgram();
    }
}

// A chart larger than the window at 1:2 is drawn from its top left corner with scroll bars.
TEST_F(ViewTest, AProjectOpenedIntoAFreshWindowIsShownAtTheInitialZoom) {
    ASSERT_TRUE(StartProgram());
    const QString path = TestFile(QStringLiteral("large.cse"));
    {
        CLacewyn40Doc project;
        project.m_layers.push_back(std::make_unique<CLayer>(300, 200));
        project.m_pStitchImage = project.m_layers[0]->first;
        project.m_pSecondPlane = project.m_layers[0]->second;
        project.m_nDisplayMode = DISPLAY_STITCHES;
        ASSERT_NO_THROW(SaveProjectFile(project, path));
    }
    const struct {
        const char *name;
        bool commandLine;
    } cases[] = {{"named on the command line", true}, {"opened with Open Project", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.commandLine) {
            ASSERT_TRUE(StartProgram({QStringLiteral("-nologo"), path}));
        } else {
            ASSERT_TRUE(StartProgram());
            OpenProject(path);
        }
        Settle();
        int num = 0, den = 0;
        View().GetZoom(&num, &den);
        EXPECT_EQ(QPoint(num, den), QPoint(1000, 2000));
        EXPECT_EQ(View().GetScrollPosition(), QPoint(0, 0));
        EXPECT_TRUE(View().horizontalScrollBar()->isVisible());
        EXPECT_TRUE(View().verticalScrollBar()->isVisible());
        // The chart reaches the view's top left corner: no background there.
        const QImage shot = GrabView().convertToFormat(QImage::Format_RGB32);
        EXPECT_NE(shot.pixel(2, 2), View().palette().color(QPalette::Button).rgb());
        EndProgram();
    }
}

} // namespace
} // namespace lacewyn::e2e
