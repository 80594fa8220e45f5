// The colour dialogs, the document's dialogs and the floss choice in the running program: every
// dialog opens for real over the program and is closed by the test, and the program runs on.
#include "program_fixture.h"

#include <lacewyn/colourui/colors_dlg.h>
#include <lacewyn/colourui/great_sel_color_button.h>
#include <lacewyn/colourui/sel_color.h>
#include <lacewyn/colourui/sel_color_dlg.h>
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/application/application_commands.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/picture/picture_command_ids.h>
#include <lacewyn/commands/settings/settings_command_ids.h>
#include <lacewyn/commands/view/view_commands.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogs/properties_command.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/palettes/colors_pal.h>
#include <lacewyn/palettes/frame_palettes.h>
#include <lacewyn/palettes/palette_set.h>
#include <lacewyn/render/print/print_job.h>
#include <lacewyn/startup/main_frame_shell.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QTest>

namespace lacewyn::e2e {
namespace {

// Runs commands in the started program and answers the modal dialogs they open. A test creates a
// NextModal for a dialog class before it runs the command; the handler then works inside the open
// dialog, mostly by pressing a button and rejecting. Where one dialog opens another, both
// expectations are set up first, because the outer handler's press does not return until the inner
// dialog has closed. Press finds a button by its object name, which is the control id in decimal,
// and fails on a missing or disabled one. ColourTest adds the chart, the cell geometry and the
// mouse strokes that the tests draw with.
void Press(QWidget &dialog, int controlId) {
    auto *button = dialog.findChild<QAbstractButton *>(QString::number(controlId));
    ASSERT_NE(button, nullptr) << "no control " << controlId;
    ASSERT_TRUE(button->isEnabled()) << "control " << controlId << " is disabled";
    button->click();
}

// The handlers receive a plain QWidget, so the slot is reached by name and no cast to the dialog's
// class is needed.
void Reject(QWidget &dialog) {
    QMetaObject::invokeMethod(&dialog, "reject");
}

// Shared steps of the colour tests. OpenChart comes first wherever cells or flosses are used:
// CellCentre, Drag and FlossOfCell all rely on the chart it leaves in the document.
class ColourTest : public ProgramTest {
protected:
    // A picture of four coloured quarters, opened and converted into a chart.
    void OpenChart() {
        QImage picture(80, 60, QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.fillRect(0, 0, 40, 30, Qt::red);
        painter.fillRect(40, 0, 40, 30, Qt::blue);
        painter.fillRect(0, 30, 40, 30, Qt::darkGreen);
        painter.fillRect(40, 30, 40, 30, Qt::yellow);
        // Ends the painting before the image is handed on, so that no painter is active on it
        // while it is written to disk.
        painter.end();
        OpenPicture(WritePicture(QStringLiteral("quarters.png"), picture));
        // A new picture is open for editing: the graphical look's Stitch step makes the chart, the
        // standard look's Finish Editing and Prepare do.
        if (Context().Options().winInterface == kSkinnedLook) {
            ASSERT_TRUE(RunCommand(kStepStitch));
        } else {
            ASSERT_TRUE(RunCommand(kFinishEditing));
            ASSERT_TRUE(RunCommand(kPrepare));
        }
        // A failed ASSERT here returns from OpenChart alone, not from the test. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Document().m_pStitchImage) << "the picture was not converted";
        // Four quarters of different colours must give at least four flosses; the stroke test
        // picks index 3 and depends on that.
        ASSERT_GE(Document().m_params.FlossCount(), 4);
        View().ActualSize();
        Settle();
    }

    // CellToClient's point is taken as the lower left corner of the cell, hence plus half a width
    // and minus half a height. With cells of 10 by 10 and a corner at (20, 50) the centre is (25,
    // 45).
    QPoint CellCentre(int column, int row) const {
        const ViewGeometry g = View().Geometry();
        return g.CellToClient(column, row) + QPoint(g.CellWidth() / 2, -g.CellHeight() / 2);
    }

    // A left-button gesture over the view from one cell to another, through the cells between.
    void Drag(QPoint from, QPoint to) {
        QWidget *client = View().viewport();
        // Here held is the button state after the event: left for the press and the moves, none
        // for the release. sendEvent delivers at once, so the event can live on the stack.
        auto send = [client](QEvent::Type type, QPoint cell, Qt::MouseButtons held, const ColourTest &test) {
            const QPointF at(test.CellCentre(cell.x(), cell.y()));
            QMouseEvent event(type, at, client->mapToGlobal(at), Qt::LeftButton, held, {});
            QCoreApplication::sendEvent(client, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, *this);
        // The longer axis sets the number of moves, so no column or row along it is skipped: (2,
        // 3) to (8, 3) takes 6.
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        // Multiplying before dividing keeps the cells exact: step 3 of 6 from (2, 3) to (8, 3)
        // gives (5, 3). With from equal to to, steps is 0 and the loop, with its division, does
        // not run.
        for (int step = 1; step <= steps; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / steps, Qt::LeftButton, *this);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, *this);
        Settle();
    }

    // A drag of zero steps sends the press and the release with no move between them.
    void Click(QPoint cell) { Drag(cell, cell); }

    // Opens "Floss Colors", presses its "&Add..." and, in the "Select color" of the brand that
    // opens, presses a button; every dialog is closed again.
    void PressInBrandSelectColor(const QString &brand, int button) {
        // RunCommand opens CColors, and its handler's press on 1204 opens CSelColorDlg on top.
        // That one is rejected first, and then the press returns and CColors is rejected.
        NextModal select(
            [brand, button](QWidget &modal) {
                auto &dialog = static_cast<CSelColorDlg &>(modal);
                // findText gives -1 for a brand that is not in the list, which would leave the
                // combo with nothing chosen.
                dialog.BrandCombo().setCurrentIndex(dialog.BrandCombo().findText(brand));
                dialog.OnBrandChanged(); // as the user's choice in the list does
                Press(dialog, button);
                Reject(dialog);
            },
            "lacewyn::CSelColorDlg");
        NextModal colours(
            [](QWidget &modal) {
                Press(modal, 1204);
                Reject(modal);
            },
            "lacewyn::CColors");
        EXPECT_TRUE(RunCommand(kFlossColors));
    }

    // A row holds three bytes per cell, and the first is the floss index: column 8 is read at byte
    // 24.
    int FlossOfCell(int column, int row) const {
        return Document().m_pStitchImage->GetReadAccess()->GetReadRow(row)[3 * column];
    }
};

// The grid point of a colours palette or bar that shows floss index.
QPoint GridPointOf(const CSelColor &grid, int index) {
    const QSize size = grid.viewport()->size();
    // Probing every third pixel finds any cell at least 3 pixels wide and high without testing
    // each point of the grid.
    for (int y = 1; y < size.height(); y += 3)
        for (int x = 1; x < size.width(); x += 3)
            if (grid.HitTest({x, y}) == index)
                return {x, y};
    // ASSERT macros need a void function, so this records a failure and returns (0, 0); the caller
    // carries on to its own checks.
    ADD_FAILURE() << "floss " << index << " is not in the grid";
    return {};
}

TEST_F(ColourTest, TheFlossChosenInTheColoursStaysForEveryStroke) {
    const struct {
        const char *name;
        int look;
    } cases[] = {{"standard look, colours bar", kStandardLook},
                 {"graphical look, colours palette", kSkinnedLook}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartProgram({QStringLiteral("-nologo")}, c.look));
        ASSERT_NO_FATAL_FAILURE(OpenChart());
        FramePalettes &palettes = static_cast<MainFrameShell *>(Program().Frame())->Palettes();
        ColorsPanel *colours = palettes.ColorsBar();
        // In the graphical look the colours live in a palette that has to be shown first; its
        // panel then replaces the bar's, and the rest of the loop works on either.
        if (c.look == kSkinnedLook) {
            Document().ShowColorsPalette(1);
            Settle();
            CColorsPal *palette = palettes.Palettes().Colors();
            ASSERT_NE(palette, nullptr);
            colours = &palette->Panel();
        }
        ASSERT_NE(colours, nullptr);
        // The click goes to the viewport because GridPointOf measured its point there.
        QTest::mouseClick(colours->Grid().viewport(), Qt::LeftButton, {}, GridPointOf(colours->Grid(), 3));
        ASSERT_EQ(Document().m_params.currentFloss, 3);

        ASSERT_TRUE(RunCommand(document_commands::kToolCommands[0].id)); // the pen
        Drag({2, 3}, {8, 3});
        // The second stroke is the real check: a choice that lasted for one stroke would pass in
        // row 3 and fail in row 6.
        Drag({2, 6}, {8, 6});
        for (int column = 2; column <= 8; ++column) {
            EXPECT_EQ(FlossOfCell(column, 3), 3) << column;
            EXPECT_EQ(FlossOfCell(column, 6), 3) << column;
        }
        EXPECT_EQ(Document().m_params.currentFloss, 3);
        EXPECT_EQ(colours->Grid().GetCurSel(), 3) << "the colours still show floss 3 chosen";
    }
}

// Each button of "Floss Colors" opens its own dialog over it.
TEST_F(ColourTest, FlossColorsButtonsOpenTheirDialogs) {
    // Pairs each button's control id with the class of the dialog it must open. Save and Load
    // share one class.
    const struct {
        const char *name;
        int button;
        const char *dialog;
    } cases[] = {{"Add", 1204, "lacewyn::CSelColorDlg"},
                 {"Add custom", 1205, "lacewyn::CCustomThreadDlg"},
                 {"Save", 1193, "lacewyn::CGadgetDlg"},
                 {"Load", 1194, "lacewyn::CGadgetDlg"},
                 {"Symbol", 1195, "lacewyn::CSymbolsDlg"}};
    ASSERT_TRUE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenChart());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NextModal nested([](QWidget &dialog) { Reject(dialog); }, c.dialog);
        NextModal colours(
            [&c](QWidget &modal) {
                auto &dialog = static_cast<CColors &>(modal);
                // Sets the selection and calls the click handler by hand, so a floss is chosen
                // before the button is pressed.
                dialog.ColorList().SetCurSel(0);
                dialog.OnColorClicked();
                Press(dialog, c.button);
                Reject(dialog);
            },
            "lacewyn::CColors");
        EXPECT_TRUE(RunCommand(kFlossColors));
    }
    EXPECT_TRUE(Frame().isVisible());
}

// "Select color" of a brand: its custom threads' "Add color..." and its "Print".
TEST_F(ColourTest, SelectColorAddsCustomThreadsAndPrintsItsBrand) {
    ASSERT_TRUE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenChart());
    const QString pdf = TestFile(QStringLiteral("brand.pdf"));
    // With a .pdf file name QPrinter writes a PDF file, so the test needs no real printer.
    print::SharedPrinter().setOutputFileName(pdf);
    {
        // Three dialogs are stacked here: CColors, CSelColorDlg and CCustomThreadDlg. The
        // innermost expectation ends with this block, since the Anchor press below prints instead
        // of opening that dialog.
        NextModal custom([](QWidget &dialog) { Reject(dialog); }, "lacewyn::CCustomThreadDlg");
        PressInBrandSelectColor(QStringLiteral("Custom"), 1272);
    }
    PressInBrandSelectColor(QStringLiteral("Anchor"), 1305);
    // The printer is shared, so the name is cleared to turn file output off again for later
    // printing.
    print::SharedPrinter().setOutputFileName({});
    // The size is 0 for a missing file as well as for an empty one, so one check covers both.
    EXPECT_GT(QFileInfo(pdf).size(), 0) << "the brand list was not printed";
    EXPECT_TRUE(Frame().isVisible());
}

// A pattern holds 255 flosses at most through "Select color": the next is refused with a message.
TEST_F(ColourTest, SelectColorRefusesThe256thFloss) {
    ASSERT_TRUE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenChart());
    FlossArray &flosses = Document().m_params.flosses;
    // Fills the document's list directly. From 4 flosses this adds 251 fillers, numbered 10000 to
    // 10250, so that no two fillers share a number. OpenChart guarantees the first floss that is
    // copied.
    for (int number = 10000; flosses.size() < 255; ++number) {
        CFlossColor filler = flosses.front();
        filler.name = QStringLiteral("Filler");
        filler.number = number;
        flosses.push_back(filler);
    }
    // Set up before the command, because the message appears while "Select color" is still being
    // handled.
    NextMessageBox refused(QMessageBox::Ok);
    NextModal select(
        [](QWidget &modal) {
            auto &dialog = static_cast<CSelColorDlg &>(modal);
            dialog.Check(1142).click(); // all colours of the brand
            dialog.ColorList().SetCurSel(0);
            dialog.OnColorClicked();
            Press(dialog, 1);
        },
        "lacewyn::CSelColorDlg");
    EXPECT_TRUE(RunCommand(kSelectColor));
    // Both halves matter: the user was told, and the list still holds 255 flosses.
    EXPECT_TRUE(refused.Answered());
    EXPECT_EQ(Document().m_params.FlossCount(), 255);
    EXPECT_TRUE(Frame().isVisible());
}

// No picture or chart is opened, so the command must be enabled in a freshly started program.
TEST_F(ColourTest, BrandsManagerOpensWithItsFlossProperties) {
    ASSERT_TRUE(StartProgram());
    EXPECT_TRUE(Frame().Commands().State(kBrandsManager).enabled);
    NextModal floss([](QWidget &dialog) { Reject(dialog); }, "lacewyn::CFlossPropDlg");
    NextModal brands(
        [](QWidget &modal) {
            Press(modal, 1310);
            Reject(modal);
        },
        "lacewyn::CBrandManagerDlg");
    EXPECT_TRUE(RunCommand(kBrandsManager));
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(ColourTest, TheTextToolAndStitchInfoOpenTheirDialogsOnTheChart) {
    ASSERT_TRUE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenChart());
    // Taken before the text tool is used, to compare with the count after its dialog is cancelled.
    const int layers = Document().GetLayerCount();
    {
        NextModal text([](QWidget &dialog) { Reject(dialog); }, "lacewyn::CAddTextDlg");
        ASSERT_TRUE(RunCommand(kAddText));
        // The dialog belongs to a click on the chart, so the expectation must still be in scope
        // here and not just during the command.
        Click({4, 4});
    }
    EXPECT_EQ(Document().GetLayerCount(), layers) << "a cancelled text leaves no layer";
    {
        NextModal info([](QWidget &dialog) { QMetaObject::invokeMethod(&dialog, "accept"); },
                       "lacewyn::CStitchInfoDlg");
        ASSERT_TRUE(RunCommand(kStitchInfo));
        Click({4, 4});
    }
    EXPECT_TRUE(Frame().isVisible());
}

// One command opens a different dialog for each state of the document: CAboutDlg before anything
// is open, CSWInfoDlg on the chart, and CImageInfoDlg after returning to the initial picture. Each
// expectation has its own block, so it is finished before the state changes.
TEST_F(ColourTest, PropertiesShowsThePictureAndTheStitchworkInfo) {
    ASSERT_TRUE(StartProgram());
    {
        NextModal about([](QWidget &dialog) { Reject(dialog); }, "lacewyn::CAboutDlg");
        EXPECT_TRUE(RunCommand(kProperties));
    }
    ASSERT_NO_FATAL_FAILURE(OpenChart());
    {
        NextModal stitchwork([](QWidget &dialog) { Reject(dialog); }, "lacewyn::CSWInfoDlg");
        EXPECT_TRUE(RunCommand(kProperties));
    }
    ASSERT_TRUE(RunCommand(kInitialPicture));
    {
        NextModal picture([](QWidget &dialog) { Reject(dialog); }, "lacewyn::CImageInfoDlg");
        EXPECT_TRUE(RunCommand(kProperties));
    }
    EXPECT_TRUE(Frame().isVisible());
}

} // namespace
} // namespace lacewyn::e2e
