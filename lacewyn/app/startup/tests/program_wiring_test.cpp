// The program's frame as start-up builds it: the document's commands, Publish to PDF and the
// editing tools reach the running program.
#include "startup_test_support.h"

#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/print/print_command_set.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/render/tools/chart_tools.h>
#include <lacewyn/startup/main_frame_shell.h>

#include <QApplication>

namespace lacewyn::test {
namespace {

using namespace document_commands;

class ProgramWiringTest : public StartupTest {
protected:
    CMainFrame &StartProgram() {
        WriteProfile("[INTERFACE]\nWININTERFACE=1\n");
        env_.makeFrame = StartupEnvironment::Program().makeFrame;
        EXPECT_TRUE(Start());
        auto *frame = qobject_cast<CMainFrame *>(app_->MainWindow());
        EXPECT_NE(frame, nullptr);
        return *frame;
    }

    // Gives the program's document a plain 20 x 12 chart.
    void Chart(CLacewyn40Doc &doc) {
        auto layer = std::make_unique<CLayer>(20, 12);
        layer->current = 1;
        doc.m_layers.push_back(std::move(layer));
        doc.m_pStitchImage = WAPtr(new KvWA2000::WA(*doc.m_layers[0]->first, false));
        doc.m_pSecondPlane = WAPtr(new KvWA2000::WA(*doc.m_layers[0]->second, false));
        doc.m_nDisplayMode = DISPLAY_STITCHES;
        doc.m_params.flosses.resize(5);
        doc.m_params.currentFloss = 2;
        doc.SetCurrentLayer(0);
        doc.RebuildStitchImage();
    }

    void Finish() {
        ASSERT_TRUE(app_->ExitCommand(false));
        QApplication::exec();
        app_->ExitInstance();
    }
};

TEST_F(ProgramWiringTest, DocumentCommandsAndPublishFollowTheChart) {
    CMainFrame &frame = StartProgram();
    CommandTable &table = frame.Commands();
    for (int id : {ID_SELECT_ALL, ID_EDIT_UNDO, ID_PEN_ROUND, kCmdPublishPdf})
        EXPECT_TRUE(table.State(id).present) << id;
    EXPECT_FALSE(table.State(kCmdPublishPdf).enabled);

    Chart(*app_->Document());
    EXPECT_TRUE(table.State(kCmdPublishPdf).enabled);
    EXPECT_TRUE(table.Run(ID_SELECT_ALL));
    EXPECT_NE(app_->Document()->m_selection, nullptr);
    Finish();
}

TEST_F(ProgramWiringTest, PrintCommandsFollowTheChart) {
    CMainFrame &frame = StartProgram();
    CommandTable &table = frame.Commands();
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_PRINT_MENU, ID_FILE_PRINT_SETUP, ID_PRINT_BRAND,
                   ID_PRINT_TO_FILE, ID_PRINT_KEY_TO_FILE, 32779, 32775})
        EXPECT_TRUE(table.State(id).present) << id;
    EXPECT_FALSE(table.State(ID_PRINT_MENU).enabled);
    Chart(*app_->Document());
    EXPECT_TRUE(table.State(ID_PRINT_MENU).enabled);
    Finish();
}

TEST_F(ProgramWiringTest, TheEditingToolsWorkOnTheProgramsDocument) {
    StartProgram();
    auto *shell = dynamic_cast<MainFrameShell *>(app_->Frame());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(&shell->Tools().Document(), app_->Document());
    Chart(*app_->Document());
    ASSERT_TRUE(shell->Frame().Commands().Run(kToolCommands[0].id)); // the pen
    EXPECT_EQ(app_->Document()->m_nTool, kToolCommands[0].tool);
    Finish();
}

} // namespace
} // namespace lacewyn::test
