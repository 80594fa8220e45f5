/*
 * Drives a command table through menus, tool bars, id ranges and failing handlers, using rows
 * whose rules read flags a test can flip at any moment. A command goes from its action or from Run
 * through a fresh check of gate and rule to the handler, and a coalesced pass then brings the
 * actions back in line. Tests of that pass first process events to drain what the setup queued,
 * and process them again to let the scheduled pass run.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>

#include <kvwa/refobj.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace lacewyn {
namespace {

// A command whose rules read plain flags, so a test can change the state behind the table.
struct FakeCommand {
    bool enabled = true;
    bool checked = false;
    bool serviceUp = true;
    std::vector<int> ran;

    // The rules capture this, so the command must stay in place as long as a table may ask them.
    // Rules not requested stay empty, which is how a test gets a command without a check or a
    // gate.
    CommandRow Row(bool withCheck = false, bool withService = false) {
        CommandRow row{.run = [this](int id) { ran.push_back(id); },
                       .enabled = [this](int) { return enabled; }};
        if (withCheck)
            row.checked = [this](int) { return checked; };
        if (withService)
            row.service = [this] { return serviceUp; };
        return row;
    }
};

TEST(CommandTable, RuleIsCheckedAgainBeforeTheCommandRuns) {
    CommandTable table;
    FakeCommand command;
    table.Register(kSelect, command.Row());
    QAction *action = table.Action(kSelect, QStringLiteral("&Select..."));
    ASSERT_TRUE(action->isEnabled());

    // The state changed after the action was last updated: the stale action must not run it.
    command.enabled = false;
    action->trigger();
    EXPECT_TRUE(command.ran.empty());
    // Run answers false when the rule refuses, so a caller can tell a refusal from a command that
    // ran.
    EXPECT_FALSE(table.Run(kSelect));

    command.enabled = true;
    EXPECT_TRUE(table.Run(kSelect));
    EXPECT_EQ(command.ran, (std::vector<int>{kSelect}));
}

TEST(CommandTable, MenuIsUpdatedWhenAboutToShow) {
    CommandTable table;
    FakeCommand command;
    table.Register(kSelectAll, command.Row(true));
    QMenu menu;
    // The action sits in a sub-menu while the signal comes from the top menu, so the update has to
    // reach nested menus.
    QMenu *sub = menu.addMenu(QStringLiteral("&Edit"));
    sub->addAction(table.Action(kSelectAll, QStringLiteral("Select All")));
    table.WatchMenu(menu);

    command.enabled = false;
    command.checked = true;
    // The flags changed without a scheduled pass, and the checks follow at once, so the update
    // must happen inside the signal.
    emit menu.aboutToShow();
    EXPECT_FALSE(table.FindAction(kSelectAll)->isEnabled());
    EXPECT_TRUE(table.FindAction(kSelectAll)->isChecked());
}

TEST(CommandTable, BarButtonsFollowOnePassAfterACommand) {
    CommandTable table;
    FakeCommand toggle, other;
    table.Register(424, toggle.Row());
    table.Register(426, other.Row());
    QToolBar bar;
    bar.addAction(table.Action(424));
    bar.addAction(table.Action(426));
    QCoreApplication::processEvents();

    // The command changes what another command's rule sees; the pass after it shows that.
    toggle.ran.clear();
    table.Register(kSelectorBarItem, {.run = [&](int) { other.enabled = false; }});
    // Drains the queue after the last registration, so the later checks see only the pass that Run
    // schedules.
    QCoreApplication::processEvents();
    ASSERT_TRUE(table.FindAction(426)->isEnabled());
    EXPECT_TRUE(table.Run(kSelectorBarItem));
    EXPECT_TRUE(table.FindAction(426)->isEnabled()); // not yet: the pass is coalesced
    EXPECT_TRUE(table.UpdatePending());
    // The pass runs from the event loop, not inside Run, so several commands in a row can share
    // one.
    QCoreApplication::processEvents();
    EXPECT_FALSE(table.FindAction(426)->isEnabled());
    EXPECT_FALSE(table.UpdatePending());
}

TEST(CommandTable, ScheduledUpdatesCoalesceIntoOnePass) {
    CommandTable table;
    int asked = 0;
    table.Register(kStepPicture, {.run = [](int) {},
                                  .enabled =
                                      [&](int) {
                                          ++asked;
                                          return true;
                                      }});
    table.Action(kStepPicture);
    QCoreApplication::processEvents();
    // Setting up the action may already have asked the rule, so the count starts again once the
    // queue is empty.
    asked = 0;
    for (int i = 0; i < 5; ++i)
        table.ScheduleUpdate();
    QCoreApplication::processEvents();
    // Five requests with one action would ask five times if each had its own pass.
    EXPECT_EQ(asked, 1);
}

TEST(CommandTable, AbsentServiceDisablesItsCommand) {
    CommandTable table;
    FakeCommand command;
    // Set so that the state below proves a missing service clears the check as well as the enabled
    // flag.
    command.checked = true;
    table.Register(kPrintPopup, command.Row(true, true));
    command.serviceUp = false;
    const CommandState state = table.State(kPrintPopup);
    EXPECT_TRUE(state.present);
    EXPECT_FALSE(state.enabled);
    EXPECT_FALSE(state.checked);
    EXPECT_FALSE(table.Run(kPrintPopup));
    EXPECT_TRUE(command.ran.empty());

    // Nothing has to be registered or updated again: State asks the gate on each call, and the
    // row's own rules count once it answers true.
    command.serviceUp = true;
    EXPECT_TRUE(table.State(kPrintPopup).enabled);
    EXPECT_TRUE(table.State(kPrintPopup).checked);
}

TEST(CommandTable, CommandWithoutHandlerOrRowIsShownDisabled) {
    CommandTable table;
    // An empty row makes a command present but unable to run. An id without a row is not even
    // present, yet Action still gives a disabled action for it, so a menu can show both.
    table.Register(kPictureFromScanner, {});
    QAction *landedLater = table.Action(kPictureFromScanner, QStringLiteral("Use &Scanner"));
    QAction *noRow = table.Action(kPictureFromCamera, QStringLiteral("Use &Camera"));
    EXPECT_FALSE(landedLater->isEnabled());
    EXPECT_FALSE(noRow->isEnabled());
    EXPECT_TRUE(table.State(kPictureFromScanner).present);
    EXPECT_FALSE(table.State(kPictureFromCamera).present);
    EXPECT_FALSE(table.Run(kPictureFromCamera));
}

TEST(CommandTable, TriggerNeverKeepsQtsToggledCheck) {
    CommandTable table;
    FakeCommand command;
    table.Register(kSelectorBarItem, command.Row(true));
    QAction *action = table.Action(kSelectorBarItem);
    ASSERT_TRUE(action->isCheckable());
    ASSERT_FALSE(action->isChecked());
    action->trigger(); // Qt toggles the check; the rule still says unchecked
    EXPECT_EQ(command.ran.size(), 1u);
    EXPECT_FALSE(action->isChecked());

    // Qt's toggle and the rule agree this time, so the check stays on.
    command.checked = true;
    action->trigger();
    EXPECT_TRUE(action->isChecked());
}

TEST(CommandTable, RangeRowServesEveryIdWithItsOwnId) {
    CommandTable table;
    FakeCommand units;
    // One row serves the whole range, both ends included, and its handler receives the id that was
    // run, which is how the two units are told apart.
    table.RegisterRange(kMeasureInCentimetres, kMeasureInStitches, units.Row());
    EXPECT_FALSE(table.Has(kRulers));
    EXPECT_TRUE(table.Has(kMeasureInInches));
    EXPECT_FALSE(table.Has(kPickColor));
    table.Run(kMeasureInStitches);
    table.Run(kMeasureInCentimetres);
    EXPECT_EQ(units.ran, (std::vector<int>{kMeasureInStitches, kMeasureInCentimetres}));
}

TEST(CommandTable, OverlappingOrReversedRowsAreRefused) {
    CommandTable table;
    table.RegisterRange(100, 110, {});
    table.Register(111, {});
    const struct {
        int first, last;
    } refused[] = {{105, 105}, {90, 100}, {110, 120}, {95, 130}, {111, 111}, {200, 199}};
    // With 100 to 110 and 111 taken, the refused ranges lie inside, overlap the first or last id,
    // enclose everything, repeat a single id or, as 200 to 199, end before they start.
    for (const auto &range : refused)
        EXPECT_THROW(table.RegisterRange(range.first, range.last, {}), std::logic_error)
            << range.first << "-" << range.last;
    // Neighbours that share no id are accepted. This also shows that a refused range leaves
    // nothing behind: a kept 110 to 120 would block 112, and a kept 90 to 100 would block 99.
    EXPECT_NO_THROW(table.RegisterRange(112, 120, {}));
    EXPECT_NO_THROW(table.Register(99, {}));
}

TEST(CommandTable, OneActionPerIdKeepsItsFirstText) {
    CommandTable table;
    QAction *first = table.Action(kNewProject, QStringLiteral("&New Project"));
    // The action already exists, so this text is ignored. FindAction, unlike Action, creates
    // nothing and answers null for an id that has no action yet.
    QAction *again = table.Action(kNewProject, QStringLiteral("New"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->text(), QStringLiteral("&New Project"));
    EXPECT_EQ(first->data().toInt(), kNewProject);
    EXPECT_EQ(table.FindAction(kOpenProject), nullptr);
}

TEST(CommandTable, HandlerMayRegisterRowsWhileRunning) {
    CommandTable table;
    int ran = 0;
    table.Register(500, {.run = [&](int) {
                       ++ran;
                       // Adds 99 rows while the row for 500 is still running, so Run must not
                       // depend on a reference that growing storage could invalidate.
                       for (int id = 501; id < 600; ++id)
                           table.Register(id, {});
                   }});
    EXPECT_TRUE(table.Run(500));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(table.Has(599));
}

TEST(CommandTable, HandlerMayDestroyTheTable) {
    auto table = std::make_unique<CommandTable>();
    // The reset destroys the table, and the row with it, before the handler returns. Run must then
    // finish and answer true without touching the table again.
    table->Register(kExit, {.run = [&](int) { table.reset(); }});
    table->Action(kExit); // after a handler, Run gives the action its state back
    EXPECT_TRUE(table->Run(kExit));
    EXPECT_EQ(table, nullptr);
}

// A handler that throws reaches the failure report with its message, the table's state is
// intact and the next command runs.
TEST(CommandTable, AThrowingHandlerIsReportedAndTheTableRunsOn) {
    // The throws reach their messages in different ways: a standard exception gives its own text,
    // bad_alloc and the KvWA2000 type share the memory text, and the int, which carries no text,
    // gets the general one.
    const struct {
        const char *name;
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {"standard exception", [] { throw std::runtime_error("disk on fire"); },
         QStringLiteral("disk on fire")},
        {"no memory", [] { throw std::bad_alloc(); },
         QStringLiteral("Not enough memory to complete the operation.")},
        {"work area", [] { throw KvWA2000::OutOfMemory(); },
         QStringLiteral("Not enough memory to complete the operation.")},
        {"anything else", [] { throw 42; }, QStringLiteral("The operation could not be completed.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CommandTable table;
        std::vector<std::pair<int, QString>> reports;
        // Set before the failing command runs; the single entry expected below shows that one
        // failure is reported once.
        table.SetFailureReport([&](int id, const QString &message) { reports.emplace_back(id, message); });
        FakeCommand after;
        table.Register(700, {.run = [&](int) { c.fail(); }});
        table.Register(701, after.Row());
        // True although the handler threw: a failure counts as run, unlike a refusal by a rule.
        EXPECT_TRUE(table.Run(700));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, 700);
        EXPECT_EQ(reports[0].second, c.message);
        EXPECT_TRUE(table.Run(701));
        EXPECT_EQ(after.ran, std::vector<int>{701});
    }
}

} // namespace
} // namespace lacewyn
