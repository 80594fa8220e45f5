// The program's chrome as a user meets it: tool buttons with pictures in both looks, palettes
// that open inside the main window clear of each other, and a title naming the project.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/view/view_commands.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/palettes/floating_palette.h>
#include <lacewyn/palettes/tools_pal.h>

#include <QAbstractButton>
#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace lacewyn::e2e {
namespace {

class ChromeTest : public ProgramTest {
protected:
    // The open floating palettes of the main window.
    std::vector<FloatingPalette *> OpenPalettes() const {
        std::vector<FloatingPalette *> open;
        // findChildren searches the whole tree below the frame and also returns hidden palettes,
        // hence the visibility check.
        for (FloatingPalette *palette : Frame().findChildren<FloatingPalette *>())
            if (palette->isVisible())
                open.push_back(palette);
        return open;
    }

    // Each picture of the buttons, none missing, none shown twice.
    static void ExpectOwnPictures(const std::vector<QIcon> &icons, const char *where) {
        std::vector<QImage> pictures;
        for (const QIcon &icon : icons) {
            // QIcon has no equality operator, so each icon is rendered at 16 by 16 and the images
            // are compared by their pixels.
            const QImage picture = icon.pixmap(16, 16).toImage();
            ASSERT_FALSE(picture.isNull()) << where << " button " << pictures.size();
            // Each picture is compared with those before it: button 3 against 0 to 2, so every
            // pair is checked once. As the push comes last, pictures.size() is also the index of
            // the current button in the messages.
            EXPECT_EQ(std::ranges::count(pictures, picture), 0) << where << " button " << pictures.size();
            pictures.push_back(picture);
        }
        // Without this an empty list would pass, since the loop would have checked nothing.
        EXPECT_FALSE(pictures.empty()) << where;
    }
};

TEST_F(ChromeTest, EveryToolOfTheToolsPaletteShowsItsOwnPicture) {
    ASSERT_TRUE(StartProgram({QStringLiteral("-nologo")}, kSkinnedLook));
    OpenChart();
    // The palette may already exist after the start, so the command runs only when it is absent.
    // This finds a hidden palette as well, and visibility is asserted separately below.
    if (!Frame().findChild<CToolsPal *>()) {
        ASSERT_TRUE(RunCommand(kViewToolsPalette));
    }
    Settle();
    const auto *tools = Frame().findChild<CToolsPal *>();
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->isVisible());
    std::vector<QIcon> icons;
    for (QAbstractButton *button : tools->Buttons().buttons()) {
        EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
        // The whole button shows inside the palette: no row is cut off.
        EXPECT_TRUE(tools->rect().contains(button->geometry())) << button->objectName().toStdString();
        icons.push_back(button->icon());
    }
    // The exact count catches a button that has dropped out, which the check for distinct pictures
    // would not notice.
    EXPECT_EQ(icons.size(), 20u);
    ExpectOwnPictures(icons, "Tools palette");
}

TEST_F(ChromeTest, EveryButtonOfTheStandardToolBarsShowsItsOwnPicture) {
    ASSERT_TRUE(StartProgram());
    OpenChart();
    // A failed ASSERT leaves only this lambda, so the remaining bars are still checked, and the
    // trace tells which id failed. Pictures are compared within one bar, so two bars may share
    // one.
    auto expectPictures = [this](int id) {
        SCOPED_TRACE(id);
        auto *bar = qobject_cast<QToolBar *>(Frame().Bar(id));
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisible());
        std::vector<QIcon> icons;
        for (QAction *action : bar->actions()) {
            // A separator's widget is not a QToolButton, so without this skip the cast below would
            // give null and fail the test.
            if (action->isSeparator())
                continue;
            const auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            icons.push_back(button->icon());
        }
        ExpectOwnPictures(icons, "tool bar");
    };
    for (int id : {kMainToolBar, kDrawToolBar, kStitchTypeToolBar})
        expectPictures(id);
    ASSERT_TRUE(RunCommand(kStartEditing)); // it shows the picture tool bar
    Settle();
    expectPictures(kPictureToolBar);
}

TEST_F(ChromeTest, PalettesOpenInsideTheMainWindowClearOfEachOther) {
    ASSERT_TRUE(StartProgram({QStringLiteral("-nologo")}, kSkinnedLook));
    OpenChart();
    // The overlap check needs at least two palettes. The Layers palette is asked for only if the
    // start left fewer open, and the count is asserted again afterwards.
    if (OpenPalettes().size() < 2) {
        ASSERT_TRUE(RunCommand(kViewLayersPalette));
    }
    Settle();
    const std::vector<FloatingPalette *> open = OpenPalettes();
    ASSERT_GE(open.size(), 2u);
    const QWidget *client = Frame().centralWidget();
    // The room is the central widget in screen coordinates, extended by 2 pixels at the top only.
    // A widget of 800 by 600 at (100, 100) gives a top of 98 and a height of 602, so the bottom
    // edge stays at 699.
    const QRect room(client->mapToGlobal(QPoint(0, -2)), client->size() + QSize(0, 2));
    for (size_t i = 0; i < open.size(); ++i) {
        // frameGeometry includes the window's title bar and border, so these count for both the
        // fit and the overlap.
        const QRect placed = open[i]->frameGeometry();
        EXPECT_TRUE(room.contains(placed)) << open[i]->windowTitle().toStdString();
        // Taking j below i tests each pair once and never a palette against itself: three palettes
        // give (1,0), (2,0) and (2,1).
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(placed.intersects(open[j]->frameGeometry()))
                << open[i]->windowTitle().toStdString() << " covers " << open[j]->windowTitle().toStdString();
    }
}

TEST_F(ChromeTest, TheTitleNamesTheProjectAndMarksUnsavedChanges) {
    ASSERT_TRUE(StartProgram());
    const QString program = Context().LoadString(kAppTitleStringId);
    OpenChart();
    const QString untitled = Document().GetTitle();
    EXPECT_EQ(Frame().windowTitle(), untitled + "* - " + program);

    const QString path = TestFile(QStringLiteral("rose.cse"));
    // The file is written by a direct call, not by a command of the program. The second run then
    // opens it from disk, where the title must carry the file name and no star.
    ASSERT_NO_THROW(SaveProjectFile(Document(), path));
    EndProgram();

    ASSERT_TRUE(StartProgram());
    OpenProject(path);
    Settle();
    EXPECT_EQ(Frame().windowTitle(), "rose.cse - " + program);

    // A pen stroke runs no command; the title follows all the same.
    Document().m_nTool = 1;
    QWidget *canvas = View().viewport();
    const QPoint from = canvas->rect().center();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(canvas, from + QPoint(30, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 0));
    // Asserting the modified state first separates a stroke that changed nothing from a title that
    // failed to follow.
    ASSERT_TRUE(Document().IsModified());
    // The title may be updated only once events are processed, so this polls until it matches or
    // times out, where a single comparison could come too early.
    QTRY_COMPARE(Frame().windowTitle(), "rose.cse* - " + program);
}

} // namespace
} // namespace lacewyn::e2e
