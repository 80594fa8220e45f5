#include <lacewyn/commands/command_table.h>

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
    table.Register(32773, command.Row());
    QAction *action = table.Action(32773, QStringLiteral("&Select..."));
    ASSERT_TRUE(action->isEnabled());

    // The state changed after the action was last updated: the stale action must not run it.
    command.enabled = false;
    action->trigger();
    EXPECT_TRUE(command.ran.empty());
    EXPECT_FALSE(table.Run(32773));

    command.enabled = true;
    EXPECT_TRUE(table.Run(32773));
    EXPECT_EQ(command.ran, (std::vector<int>{32773}));
}

TEST(CommandTable, MenuIsUpdatedWhenAboutToShow) {
    CommandTable table;
    FakeCommand command;
    table.Register(32781, command.Row(true));
    QMenu menu;
    QMenu *sub = menu.addMenu(QStringLiteral("&Edit"));
    sub->addAction(table.Action(32781, QStringLiteral("Select All")));
    table.WatchMenu(menu);

    command.enabled = false;
    command.checked = true;
    emit menu.aboutToShow();
    EXPECT_FALSE(table.FindAction(32781)->isEnabled());
    EXPECT_TRUE(table.FindAction(32781)->isChecked());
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
    table.Register(33181, {.run = [&](int) { other.enabled = false; }});
    QCoreApplication::processEvents();
    ASSERT_TRUE(table.FindAction(426)->isEnabled());
    EXPECT_TRUE(table.Run(33181));
    EXPECT_TRUE(table.FindAction(426)->isEnabled()); // not yet: the pass is coalesced
    EXPECT_TRUE(table.UpdatePending());
    QCoreApplication::processEvents();
    EXPECT_FALSE(table.FindAction(426)->isEnabled());
    EXPECT_FALSE(table.UpdatePending());
}

TEST(CommandTable, ScheduledUpdatesCoalesceIntoOnePass) {
    CommandTable table;
    int asked = 0;
    table.Register(32792, {.run = [](int) {},
                           .enabled =
                               [&](int) {
                                   ++asked;
                                   return true;
                               }});
    table.Action(32792);
    QCoreApplication::processEvents();
    asked = 0;
    for (int i = 0; i < 5; ++i)
        table.ScheduleUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
}

TEST(CommandTable, AbsentServiceDisablesItsCommand) {
    CommandTable table;
    FakeCommand command;
    command.checked = true;
    table.Register(33105, command.Row(true, true));
    command.serviceUp = false;
    const CommandState state = table.State(33105);
    EXPECT_TRUE(state.present);
    EXPECT_FALSE(state.enabled);
    EXPECT_FALSE(state.checked);
    EXPECT_FALSE(table.Run(33105));
    EXPECT_TRUE(command.ran.empty());

    command.serviceUp = true;
    EXPECT_TRUE(table.State(33105).enabled);
    EXPECT_TRUE(table.State(33105).checked);
}

TEST(CommandTable, CommandWithoutHandlerOrRowIsShownDisabled) {
    CommandTable table;
    table.Register(32793, {});
    QAction *landedLater = table.Action(32793, QStringLiteral("Use &Scanner"));
    QAction *noRow = table.Action(32859, QStringLiteral("Use &Camera"));
    EXPECT_FALSE(landedLater->isEnabled());
    EXPECT_FALSE(noRow->isEnabled());
    EXPECT_TRUE(table.State(32793).present);
    EXPECT_FALSE(table.State(32859).present);
    EXPECT_FALSE(table.Run(32859));
}

TEST(CommandTable, TriggerNeverKeepsQtsToggledCheck) {
    CommandTable table;
    FakeCommand command;
    table.Register(33181, command.Row(true));
    QAction *action = table.Action(33181);
    ASSERT_TRUE(action->isCheckable());
    ASSERT_FALSE(action->isChecked());
    action->trigger(); // Qt toggles the check; the rule still says unchecked
    EXPECT_EQ(command.ran.size(), 1u);
    EXPECT_FALSE(action->isChecked());

    command.checked = true;
    action->trigger();
    EXPECT_TRUE(action->isChecked());
}

TEST(CommandTable, RangeRowServesEveryIdWithItsOwnId) {
    CommandTable table;
    FakeCommand units;
    table.RegisterRange(32846, 32848, units.Row());
    EXPECT_FALSE(table.Has(32845));
    EXPECT_TRUE(table.Has(32847));
    EXPECT_FALSE(table.Has(32849));
    table.Run(32848);
    table.Run(32846);
    EXPECT_EQ(units.ran, (std::vector<int>{32848, 32846}));
}

TEST(CommandTable, OverlappingOrReversedRowsAreRefused) {
    CommandTable table;
    table.RegisterRange(100, 110, {});
    table.Register(111, {});
    const struct {
        int first, last;
    } refused[] = {{105, 105}, {90, 100}, {110, 120}, {95, 130}, {111, 111}, {200, 199}};
    for (const auto &range : refused)
        EXPECT_THROW(table.RegisterRange(range.first, range.last, {}), std::logic_error)
            << range.first << "-" << range.last;
    EXPECT_NO_THROW(table.RegisterRange(112, 120, {}));
    EXPECT_NO_THROW(table.Register(99, {}));
}

TEST(CommandTable, OneActionPerIdKeepsItsFirstText) {
    CommandTable table;
    QAction *first = table.Action(57600, QStringLiteral("&New Project"));
    QAction *again = table.Action(57600, QStringLiteral("New"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->text(), QStringLiteral("&New Project"));
    EXPECT_EQ(first->data().toInt(), 57600);
    EXPECT_EQ(table.FindAction(57601), nullptr);
}

TEST(CommandTable, HandlerMayRegisterRowsWhileRunning) {
    CommandTable table;
    int ran = 0;
    table.Register(500, {.run = [&](int) {
                       ++ran;
                       for (int id = 501; id < 600; ++id)
                           table.Register(id, {});
                   }});
    EXPECT_TRUE(table.Run(500));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(table.Has(599));
}

TEST(CommandTable, HandlerMayDestroyTheTable) {
    auto table = std::make_unique<CommandTable>();
    table->Register(57665, {.run = [&](int) { table.reset(); }});
    table->Action(57665); // after a handler, Run gives the action its state back
    EXPECT_TRUE(table->Run(57665));
    EXPECT_EQ(table, nullptr);
}

// A handler that throws reaches the failure report with its message, the table's state is
// intact and the next command runs.
TEST(CommandTable, AThrowingHandlerIsReportedAndTheTableRunsOn) {
    const struct {
        const char *name;
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {"standard exception", [] { throw std::runtime_error("disk on fire"); },
         QStringLiteral("disk on fire")},
        {"no memory", [] { throw std::bad_alloc(); },
         QStringLiteral("Not enough memory to complete the operation.")},
        {"anything else", [] { throw 42; }, QStringLiteral("The operation could not be completed.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CommandTable table;
        std::vector<std::pair<int, QString>> reports;
        table.SetFailureReport([&](int id, const QString &message) { reports.emplace_back(id, message); });
        FakeCommand after;
        table.Register(700, {.run = [&](int) { c.fail(); }});
        table.Register(701, after.Row());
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
