// The picture commands as the main window offers them: its menu and picture bar actions follow
// the registry after an update pass, and triggering them edits the document.
#include "picture_test_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/picture/picture_command_ids.h>
#include <lacewyn/commands/view/frame_command_states.h>
#include <lacewyn/dialogkit/splash_wnd.h>
#include <lacewyn/frame/main_frame.h>

#include <QAction>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace picture_commands;

// Each test builds a real main window over the fixture's document and gives the window's command
// table its own PictureCommands. These share the document and the registry with the fixture's
// commands, so an operation injected into the registry reaches the window's actions too.
// UpdatedAction runs the update pass before it looks an action up, so the enabled state a test
// reads is current, not left from an earlier step.
class PictureFrameTest : public PictureDocTest {
protected:
    PictureFrameTest() {
        CSplashWnd::EnableSplashScreen(false);
        App().Options().menu = 1;
        doc->m_pFrame = nullptr;
        window = std::make_unique<CMainFrame>(doc.get());
        windowCommands = std::make_unique<PictureCommands>(*doc, registry);
        InstallCommandStates(*window, *doc);
        RegisterPictureCommands(window->Commands(), *windowCommands);
        window->UpdateInterface();
        window->show();
    }
    // The window goes while windowCommands, registered in its command table, and the document are
    // still alive.
    ~PictureFrameTest() override { window.reset(); }

    QAction &UpdatedAction(int id) {
        window->Commands().UpdateAll();
        QAction *action = window->Commands().FindAction(id);
        EXPECT_NE(action, nullptr) << id;
        return *action;
    }

    std::unique_ptr<PictureCommands> windowCommands;
    std::unique_ptr<CMainFrame> window;
};

TEST_F(PictureFrameTest, MenuActionsFollowTheRegistryAndEditThePicture) {
    auto lighter = Inject("lighter", [](const KvWA2000::WA &) { return GreyPicture(); });
    // The operation is already provided here, so only the missing editing mode can keep the action
    // disabled.
    EXPECT_FALSE(UpdatedAction(kLighter).isEnabled()) << "not editing the picture";
    UpdatedAction(kStartEditing).trigger();
    ASSERT_TRUE(doc->m_bPictureEditing);
    EXPECT_FALSE(UpdatedAction(kSavePictureAs).isEnabled()) << "no picture files";
    ASSERT_TRUE(UpdatedAction(kLighter).isEnabled());
    UpdatedAction(kLighter).trigger();
    UpdatedAction(kLighter).trigger();
    EXPECT_EQ(lighter->inputs.size(), 2u);
    EXPECT_EQ(PictureUndoDepth(), 2);

    // Editing is still on, so the next update pass disables the action because its key is gone.
    registry.Withdraw<PictureOperationService>("lighter");
    EXPECT_FALSE(UpdatedAction(kLighter).isEnabled());
    UpdatedAction(kFinishEditing).trigger();
    EXPECT_FALSE(doc->m_bPictureEditing);
}

} // namespace
} // namespace lacewyn
