// What the running program's document opens and refreshes: "Add text" from the text tool,
// "Stitch Info" from its tool, the dialogs of "&Properties...", and the palettes after an edit,
// which keep the floss the user chose.
#include "program_frame_test.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/settings/settings_command_ids.h>
#include <lacewyn/dialogs/about_dlg.h>
#include <lacewyn/dialogs/add_text_dlg.h>
#include <lacewyn/dialogs/image_info_dlg.h>
#include <lacewyn/dialogs/properties_command.h>
#include <lacewyn/dialogs/stitch_info_dlg.h>
#include <lacewyn/dialogs/sw_info_dlg.h>

#include <QPlainTextEdit>

namespace lacewyn::test {
namespace {

class ProgramDocumentDialogsTest : public ProgramFrameTest {
protected:
    // Starts the program with a chart shown at 1:1 and the tool of toolCommand chosen.
    CMainFrame &StartWithTool(int toolCommand, int look = kStandardLook) {
        CMainFrame &frame = StartProgram({"-nologo"}, look);
        Chart(*app_->Document());
        frame.View()->ActualSize();
        // An EXPECT is used because the ASSERT macros return without a value and so do not compile
        // in a function that returns a reference.
        EXPECT_TRUE(frame.Commands().Run(toolCommand));
        return frame;
    }
};

uint8_t FlossAt(const WAPtr &grid, int column, int row) {
    // A cell takes three bytes in the row and the first is its floss number, so column 5 is read
    // at byte 15. The column and row are not checked here and must lie inside the grid.
    return grid->GetReadAccess()->GetReadRow(row)[3 * column];
}

TEST_F(ProgramDocumentDialogsTest, AStrokeKeepsTheChosenFloss) {
    for (int look : {kStandardLook, kSkinnedLook}) {
        SCOPED_TRACE(look == kSkinnedLook ? "skinned look" : "standard look");
        CMainFrame &frame = StartWithTool(document_commands::kToolCommands[0].id, look); // the pen
        CLacewyn40Doc &doc = *app_->Document();
        doc.ShowColorsPalette(1);
        // The floss is set directly in the parameters, so RefreshCurrentColor has to follow to
        // bring the rest of the program in line with it before the first click.
        doc.m_params.currentFloss = 3;
        doc.RefreshCurrentColor();
        ClickCell(*frame.View(), 3, 4);
        // The second click is the real test. The first stroke refreshes the palettes, and if that
        // reset the chosen floss, this cell would get another number than 3.
        ClickCell(*frame.View(), 5, 4);
        EXPECT_EQ(FlossAt(doc.m_pStitchImage, 3, 4), 3);
        EXPECT_EQ(FlossAt(doc.m_pStitchImage, 5, 4), 3);
        EXPECT_EQ(doc.m_params.currentFloss, 3);
        // Clears the mark left by the strokes, so the program ends with no unsaved changes to ask
        // about.
        doc.SetModifiedFlag(false);
        Finish();
    }
}

TEST_F(ProgramDocumentDialogsTest, TheTextToolOpensAddTextAndTakesItsOptionsBack) {
    CMainFrame &frame = StartWithTool(kAddText);
    CLacewyn40Doc &doc = *app_->Document();
    // Starts from a known 0, because click() on the check box below toggles it; only from 0 does
    // the accepted dialog hand back 1.
    doc.m_params.backstitchText = 0;
    OnNextModal([&doc, &frame](QWidget &modal) {
        auto *dialog = qobject_cast<CAddTextDlg *>(&modal);
        ASSERT_NE(dialog, nullptr);
        // The document reports the dialog as open while it runs, and the check after the click
        // shows that this is reset once it closes.
        EXPECT_TRUE(doc.Ui().TextDialogOpen());
        EXPECT_EQ(dialog->startCell, QPoint(3, 4));
        EXPECT_EQ(dialog->parentWidget(), &frame) << "a new text's dialog belongs to the main window";
        dialog->TextEdit().setPlainText(QStringLiteral("H"));
        dialog->BackStitchCheck().click();
        dialog->accept();
    });
    // The click returns only after the handler has accepted the dialog, so the checks below see
    // the finished text.
    ClickCell(*frame.View(), 3, 4);
    EXPECT_FALSE(doc.Ui().TextDialogOpen());
    EXPECT_EQ(doc.GetLayerCount(), 2) << "the text layer stays after OK";
    EXPECT_EQ(doc.m_params.backstitchText, 1);
    doc.SetModifiedFlag(false);
    Finish();
}

TEST_F(ProgramDocumentDialogsTest, TheStitchInfoToolShowsTheCell) {
    CMainFrame &frame = StartWithTool(kStitchInfo);
    // Stays false if the click opens no dialog, in which case the column and row checks would not
    // run either.
    bool shown = false;
    OnNextModal([&shown](QWidget &modal) {
        auto *dialog = qobject_cast<CStitchInfoDlg *>(&modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->column, 3);
        EXPECT_EQ(dialog->row, 4);
        shown = true;
        dialog->accept();
    });
    ClickCell(*frame.View(), 3, 4);
    EXPECT_TRUE(shown);
    Finish();
}

TEST_F(ProgramDocumentDialogsTest, PropertiesShowsTheDialogOfWhatTheDocumentHolds) {
    // Each row runs a program of its own, so a picture or chart from one row cannot influence the
    // next. With neither, the command is still enabled and shows the About dialog.
    const struct {
        const char *name;
        bool picture;
        bool chart;
        const QMetaObject *dialog;
    } cases[] = {{"empty", false, false, &CAboutDlg::staticMetaObject},
                 {"initial picture", true, false, &CImageInfoDlg::staticMetaObject},
                 {"chart", false, true, &CSWInfoDlg::staticMetaObject}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame &frame = StartProgram({"-nologo"});
        CLacewyn40Doc &doc = *app_->Document();
        if (c.picture)
            doc.m_pPicture = WAPtr(new KvWA2000::WA(WA_RGB, 40, 24, nullptr, false));
        if (c.chart)
            Chart(doc);
        EXPECT_TRUE(frame.Commands().State(kProperties).enabled);
        const QMetaObject *shown = nullptr;
        OnNextModal([&shown](QWidget &modal) {
            // metaObject() is virtual and gives the dialog's actual class. The object it points to
            // is static, so it can still be compared after the dialog is gone.
            shown = modal.metaObject();
            qobject_cast<QDialog *>(&modal)->reject();
        });
        EXPECT_TRUE(frame.Commands().Run(kProperties));
        // Comparing addresses demands exactly this class, where a qobject_cast would also accept
        // one derived from it.
        EXPECT_EQ(shown, c.dialog);
        doc.SetModifiedFlag(false);
        Finish();
    }
}

} // namespace
} // namespace lacewyn::test
