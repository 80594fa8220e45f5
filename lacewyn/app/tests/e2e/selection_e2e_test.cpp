// The selection tool in the running program: Select opens "Select Region" in the graphical look
// and the selector bar in the standard look; a drag on the view selects in the picture; after
// Select All a subtract keeps everything but the shape, and after Select None or Select Invert an
// add combines with what the document shows; choosing another tool, the frame's clear and the
// palettes' hook turn the tool off.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/document/view/chart_frame.h>
#include <lacewyn/palettes/frame_palettes.h>
#include <lacewyn/render/selection/select_dialog.h>
#include <lacewyn/render/selection/select_dialog_bar.h>
#include <lacewyn/render/selection/select_panel.h>
#include <lacewyn/startup/main_frame_shell.h>
#include <lacewyn/view/selection_binding.h>

#include <QAbstractButton>
#include <QDockWidget>
#include <QTest>

namespace lacewyn::e2e {
namespace {

QImage TwoColourPicture() {
    QImage image(240, 180, QImage::Format_RGB32);
    image.fill(0xFF3060A0);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 120; ++x)
            image.setPixel(x, y, 0xFFE0C040);
    return image;
}

class SelectionTest : public ProgramTest {
protected:
    MainFrameShell &Shell() const { return *dynamic_cast<MainFrameShell *>(Program().Frame()); }
    SelectionBinding &Selection() const { return Shell().Selection(); }

    // Picture pixels (rows from the bottom) to the view's client points.
    QPoint At(QPoint pixel) const { return View().Geometry().ImageToClient(pixel); }
    void Drag(QPoint fromPixel, QPoint toPixel) {
        const QPoint from = At(fromPixel), to = At(toPixel);
        QWidget *surface = View().viewport();
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(surface, (from + to) / 2);
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
        Settle();
    }
    // Whether the document's selection, made into a mask, covers the picture pixel.
    bool Selected(QPoint pixel) const {
        const VXRect one{pixel.x(), pixel.y(), 1, 1};
        FRAGMENT mask = Document().m_selection ? CreateMaskIndirect(Document().m_selection, &one) : nullptr;
        if (!mask)
            return false;
        KvWA2000::WA *wa = GetMaskWA(mask);
        // An inverted mask covers where its pixels are clear.
        const bool covered = (wa->GetReadAccess()->GetReadRow(0)[0] != 0) != (IsFrgInverted(mask) != 0);
        wa->Release();
        DeleteFragment(mask);
        return covered;
    }
    static QAbstractButton *ButtonOf(const QWidget &panel, int id) {
        for (QAbstractButton *button : panel.findChildren<QAbstractButton *>())
            if (ControlId(button) == id)
                return button;
        return nullptr;
    }
};

TEST_F(SelectionTest, SelectOpensTheDialogAndADragSelectsInThePicture) {
    ASSERT_TRUE(StartProgram({QStringLiteral("-nologo")}, kSkinnedLook));
    OpenPicture(WritePicture(QStringLiteral("two.png"), TwoColourPicture()));
    Settle();
    ASSERT_TRUE(RunCommand(kSelect));
    Settle();
    auto *dialog = qobject_cast<CSelectDlg *>(Frame().SelectDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Region"));
    EXPECT_TRUE(Selection().IsOn());
    EXPECT_EQ(Selection().Shape(), kShapeRectangle);
    dialog->grab().save(TestFile(QStringLiteral("select_dialog.png")));

    Drag({20, 40}, {100, 140});
    EXPECT_TRUE(Selected({60, 90}));
    EXPECT_FALSE(Selected({180, 90}));
    EXPECT_TRUE(View().Overlay().IsEmpty());

    // Select All, then a subtract keeps everything but the shape.
    ASSERT_TRUE(RunCommand(kSelectAll));
    ButtonOf(*dialog, kIdSubtract)->click();
    Drag({20, 40}, {100, 140});
    EXPECT_FALSE(Selected({60, 90}));
    EXPECT_TRUE(Selected({180, 90}));
    EXPECT_TRUE(Selected({5, 5}));

    // Select None: an add starts from nothing.
    ASSERT_TRUE(RunCommand(kSelectNone));
    ButtonOf(*dialog, kIdAdd)->click();
    Drag({140, 40}, {220, 140});
    EXPECT_TRUE(Selected({180, 90}));
    EXPECT_FALSE(Selected({5, 5}));

    // Select Invert: the next add combines with the inverted selection.
    ASSERT_TRUE(RunCommand(kSelectInvert));
    Drag({160, 60}, {200, 100});
    EXPECT_TRUE(Selected({5, 5}));
    EXPECT_TRUE(Selected({180, 80}));
    EXPECT_FALSE(Selected({150, 120}));

    // The frame's clear choice ends the tool; the dialog shows no shape.
    Document().m_pFrame->ClearSelectorChoice();
    EXPECT_FALSE(Selection().IsOn());
    EXPECT_FALSE(ButtonOf(*dialog, kIdRectangle)->isChecked());

    // Closing keeps its position for the next time.
    dialog->move(140, 90);
    const QPoint corner = dialog->pos();
    dialog->close();
    Settle();
    EXPECT_EQ(Frame().SelectDialog(), nullptr);
    EXPECT_EQ(QPoint(Context().Options().selectorPosX, Context().Options().selectorPosY), corner);
}

TEST_F(SelectionTest, StandardLookShowsTheSelectorBar) {
    ASSERT_TRUE(StartProgram());
    OpenPicture(WritePicture(QStringLiteral("two.png"), TwoColourPicture()));
    Settle();
    QDockWidget *dock = Frame().DockBar(kSelectorBar);
    ASSERT_NE(dock, nullptr);
    auto *bar = qobject_cast<CSelectDialogBar *>(dock->widget());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Initialised());
    const bool shown = dock->isVisible();
    ASSERT_TRUE(RunCommand(kSelect));
    Settle();
    EXPECT_NE(dock->isVisible(), shown);
    if (!dock->isVisible()) {
        ASSERT_TRUE(RunCommand(kSelect));
        Settle();
    }
    ASSERT_TRUE(dock->isVisible());
    EXPECT_FALSE(Selection().IsOn());

    ButtonOf(*bar, kIdEllipse)->click();
    EXPECT_TRUE(Selection().IsOn());
    EXPECT_EQ(Selection().Shape(), kShapeEllipse);
    Drag({20, 20}, {220, 160});
    EXPECT_TRUE(Selected({120, 90}));
    EXPECT_FALSE(Selected({24, 24})); // outside the ellipse, inside its box
    Frame().grab().save(TestFile(QStringLiteral("selector_bar.png")));

    // Choosing a drawing tool clears the shape; so does the palettes' hook.
    Shell().DocCommands().ChooseTool(TOOL_PEN);
    EXPECT_FALSE(Selection().IsOn());
    EXPECT_FALSE(ButtonOf(*bar, kIdEllipse)->isChecked());
    ButtonOf(*bar, kIdLasso)->click();
    EXPECT_TRUE(Selection().IsOn());
    Shell().Palettes().ClearSelectDialogTool();
    EXPECT_FALSE(Selection().IsOn());

    // The chart hides the tolerance field of similar colours.
    ButtonOf(*bar, kIdSimilar)->click();
    Frame().SetPictureMode(true);
    Frame().SetPictureMode(false);
    for (QWidget *child : bar->findChildren<QWidget *>())
        if (ControlId(child) == kIdEditTolerance) {
            EXPECT_TRUE(child->isHidden());
        }
}

} // namespace
} // namespace lacewyn::e2e
