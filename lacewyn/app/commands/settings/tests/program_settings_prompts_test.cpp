// The program's prompts run the real dialogs and carry their values both ways.
#include "view_fixture.h"
#include <lacewyn/colourui/picture_combos.h>

#include <lacewyn/commands/settings/program_settings_prompts.h>
#include <lacewyn/commands/settings/settings_command_ids.h>
#include <lacewyn/dialogs/canvas_dlg.h>
#include <lacewyn/dialogs/stitch_dlg.h>
#include <lacewyn/services/program_strings.h>

#include <testing/test_appcontext.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace lacewyn {
namespace {

// The WidgetApp base is built before the members and destroyed after them, so the application
// exists for as long as the prompts do.
class ProgramSettingsPromptsTest : public ::testing::Test, private testing_support::WidgetApp {
protected:
    // Answers the next modal dialog once it shows; a dialog that never shows fails the test.
    static void OnNextDialog(std::function<void(QDialog &)> answer, int triesLeft = 200) {
        // Must be called before the prompt, because a modal dialog holds its caller until it
        // closes; the timer then fires inside the dialog's own event loop. With 5 ms a try, the
        // 200 retries give a dialog about one second to show.
        QTimer::singleShot(5, [answer, triesLeft] {
            // The cast gives null both when no modal widget is active and when the active one is
            // not a QDialog; either way the timer is set again.
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                return answer(*dialog);
            if (triesLeft > 0)
                return OnNextDialog(answer, triesLeft - 1);
            ADD_FAILURE() << "no dialog showed";
        });
    }

    TestAppContext app;
    // Declared after app, which it refers to, and so destroyed before it.
    ScopedApp scoped{app};
    // The function stands in for the program's file dialog, and AskProjectFile returns its path.
    ProgramSettingsPrompts prompts{nullptr, [] { return QStringLiteral("/projects/chosen.cse"); }};
};

// Accepting at once returns the offered kind 5, so the dialog must start on it. Choosing index 7
// returns 7, and rejecting gives no value, which differs from the offered kind coming back.
TEST_F(ProgramSettingsPromptsTest, StitchKindComesFromTheDialogsChoice) {
    OnNextDialog([](QDialog &dialog) { dialog.accept(); });
    EXPECT_EQ(prompts.ChooseStitchKind(5), 5);
    OnNextDialog([](QDialog &dialog) {
        // A cast to a reference throws when the type is wrong, so another dialog showing up here
        // cannot pass unnoticed.
        auto &stitch = dynamic_cast<CStitchDlg &>(dialog);
        stitch.Combo().setCurrentIndex(7);
        stitch.OnOK();
    });
    EXPECT_EQ(prompts.ChooseStitchKind(5), 7);
    OnNextDialog([](QDialog &dialog) { dialog.reject(); });
    EXPECT_EQ(prompts.ChooseStitchKind(5), std::nullopt);
}

TEST_F(ProgramSettingsPromptsTest, CanvasSizeAndMarginsComeBackUnchangedOnOk) {
    // Width and height differ, and so do neighbouring margins, so a swap on the way into or out of
    // the dialog would show.
    const CanvasSizeRequest request{.width = 80,
                                    .height = 60,
                                    .horzRes = 552,
                                    .vertRes = 552,
                                    .margins = {2, 3, 2, 3},
                                    .propWidth = 80,
                                    .propHeight = 60,
                                    .hasPicture = true};
    OnNextDialog([](QDialog &dialog) { dialog.accept(); });
    const std::optional<CanvasSizeAnswer> answer = prompts.AskCanvasSize(request);
    // An assertion rather than an expectation, since the lines below read the value and a
    // cancelled dialog has none.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->width, 80);
    EXPECT_EQ(answer->height, 60);
    EXPECT_EQ(answer->margins, (std::array<int, 4>{2, 3, 2, 3}));
}

TEST_F(ProgramSettingsPromptsTest, CanvasKindCountsAndColourComeBackUnchangedOnOk) {
    // The colour comes from the canvas colour list itself, so the request holds one that the list
    // contains.
    const QColor green = CanvasColors()[8];
    const CanvasRequest request{.kind = 2,
                                .units = 1,
                                .horzRes = 552,
                                .vertRes = 709,
                                .color = {static_cast<uint8_t>(green.red()),
                                          static_cast<uint8_t>(green.green()),
                                          static_cast<uint8_t>(green.blue())}};
    OnNextDialog([](QDialog &dialog) { dialog.accept(); });
    // Compares the whole request, so a change to any single part of it fails. The two resolutions
    // differ, 552 and 709, to show an exchange of one for the other.
    EXPECT_EQ(prompts.AskCanvas(request), request);
    OnNextDialog([](QDialog &dialog) { dialog.reject(); });
    EXPECT_EQ(prompts.AskCanvas(request), std::nullopt);
}

TEST_F(ProgramSettingsPromptsTest, SymbolDialogCancelledAnswersFalse) {
    // Three flosses make index 1, the edited one, a valid entry with a neighbour on either side.
    FlossArray flosses(3);
    OnNextDialog([](QDialog &dialog) { dialog.reject(); });
    EXPECT_FALSE(prompts.ChooseSymbol({.presentSymbol = 0, .editedFloss = 1}, flosses));
    EXPECT_EQ(prompts.AskProjectFile(), QStringLiteral("/projects/chosen.cse"));
}

// The program's string table holds the texts the commands' prompts ask for by id.
TEST(ProgramStringTableTest, HoldsTheBorderTitleAndThePictureFilterName) {
    // Written as a plain number, so the test fails if the table's entry moves to another id.
    constexpr int kAllSupportedFilter = 202; // the picture open dialog's first filter
    const struct {
        int id;
        const char *text;
    } cases[] = {{settings_commands::IDS_SELECT_BORDER, "Select border pattern"},
                 {kAllSupportedFilter, "All supported files"}};
    for (const auto &c : cases)
        EXPECT_STREQ(platform::FindModuleString(ProgramStrings(), c.id), c.text) << c.id;
}

} // namespace
} // namespace lacewyn
