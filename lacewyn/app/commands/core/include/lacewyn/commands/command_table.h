#pragma once
// The program's one command table. Every command id (or range of ids) registers one row: the
// handler, the rule that enables it, an optional rule that checks it and an optional gate that
// says whether the piece serving it is present. Menus, bars and keys reach commands only as the
// QActions of this table, so a command has exactly one state wherever it shows:
//
//   CommandTable table(frame);
//   table.Register(kSelect, {.run = [&](int) { OnSelect(); },
//                          .enabled = [&](int) { return CanSelect(); }});
//   menu->addAction(table.Action(kSelect, QObject::tr("&Select...")));
//   table.WatchMenu(*menu);
//
// Rules run again before a command runs (a stale menu or button never runs a disabled command)
// and in update passes: when a watched menu is about to show, and, for bar buttons, on a
// coalescing zero-time timer after every command and whenever ScheduleUpdate is called (the
// frame calls it on every document change). Checks come only from the rules: a triggered action
// never keeps the check state Qt toggled for it. An id without a row is shown disabled.
//
// A handler that throws does not end the program: the table catches the exception and hands its
// message to the failure report (SetFailureReport), and the program runs on.
//
// A rule book (SetRuleBook) holds the rules of whole families: a row without an enabled or
// checked rule of its own takes the book's, and a row the book marks as served by an optional
// piece is disabled unless it brings its gate (the row's service).
#include <lacewyn/commands/command_failure.h>
#include <lacewyn/commands/command_rule_book.h>

#include <QAction>
#include <QObject>
#include <QString>

#include <cstdint>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMenu;
class QTimer;

namespace lacewyn {

struct CommandRow {
    using Handler = std::function<void(int id)>;
    using Rule = std::function<bool(int id)>;
    using Gate = std::function<bool()>;

    Handler run{};  // null: the command is present but its piece has not landed (always disabled)
    Rule enabled{}; // null: the rule book's rule, else enabled whenever the handler and the gate allow
    Rule checked{}; // null: the rule book's check, else never checked (and the action is not checkable)
    Gate service{}; // null: no service needed unless the rule book says so; false: the piece is absent
};

// The rules' answer for one id (one-bit fields, as the rule book's answers).
struct CommandState {
    bool present : 1 = false; // a row covers the id
    bool enabled : 1 = false;
    bool checkable : 1 = false;
    bool checked : 1 = false;
    bool operator==(const CommandState &) const = default;
};

class __attribute__((visibility("default"))) CommandTable : public QObject {
    Q_OBJECT
public:
    // actionParent owns the actions (the main frame); null keeps them owned by the table.
    explicit CommandTable(QObject *actionParent = nullptr);
    ~CommandTable() override;

    // One row per id: registering an id that a row already covers throws std::logic_error, as
    // does an empty or reversed range.
    void Register(int id, CommandRow row);
    void RegisterRange(int first, int last, CommandRow row);
    bool Has(int id) const;

    // The rules of rows that bring none of their own; null removes the book.
    void SetRuleBook(std::unique_ptr<CommandRuleBook> book);
    CommandRuleBook *RuleBook() const { return ruleBook_.get(); }

    // The rules' answer now. An id without a row is neither present nor enabled.
    CommandState State(int id) const;

    // Runs the command when its rules allow it now, then schedules an update pass; answers
    // whether the handler ran (also when it ended with an exception, which goes to the failure
    // report).
    bool Run(int id);

    // Shows the message of a handler that threw; without one the message goes to the log.
    using FailureReport = CommandFailureReport;
    void SetFailureReport(FailureReport report) { failureReport_ = std::move(report); }

    // The one action of id, created on first use with the given menu text (later texts are
    // ignored); its triggered(bool) runs Run(id) and its checked flag comes from the rules.
    QAction *Action(int id, const QString &text = {});
    // The action of id when one was made, else null.
    QAction *FindAction(int id) const;

    // Applies the rules to the actions of this menu (and of its submenus) each time it is
    // about to show.
    void WatchMenu(QMenu &menu);
    // Applies the rules to the given actions now.
    void UpdateMenu(QMenu &menu);
    // Applies the rules to every action of the table now.
    void UpdateAll();
    // Asks for one UpdateAll on the next turn of the event loop; many requests make one pass.
    void ScheduleUpdate();
    bool UpdatePending() const;

signals:
    // After a handler ran.
    void commandRan(int id);
    // After every UpdateAll: controls that are not actions (the skinned bars' buttons) follow.
    void updated();

private:
    struct Range {
        int first;
        int last;
        CommandRow row;
    };
    // Which parts a row brings, as bits, so a pass reaches into the row only for those.
    static uint8_t ShapeOf(const Range *range);
    // An action and what a pass needs of it: its row and the row's shape, found once, and the state
    // last written to it, so a pass writes only what changed (any change Qt makes to the action
    // forgets it). Kept side by side in pass order: a pass reads them one after another.
    struct Slot {
        int id = 0;
        uint8_t shape = 0;
        uint8_t applied = kUnknownState; // the state's bits last written to the action
        QAction *action = nullptr;       // null once the action is destroyed
        const Range *range = nullptr;
    };
    static constexpr uint8_t kUnknownState = 0xFF;
    const Range *Find(int id) const;
    // Gives the slot's action the rules' state now.
    void Apply(Slot &slot);
    // Writes a state (its bits) to the slot's action unless the action already shows it.
    static void Write(Slot &slot, uint8_t state);
    CommandRuleAnswer BookAnswer(int id) const;
    // The bits of the state of id under its row (null: none) and the rule book's answer.
    uint8_t Evaluate(int id, const Range *range, uint8_t shape, CommandRuleAnswer book) const;
    // Lets the rule book read its facts once for a pass; nested passes reuse the outer reading.
    class PassScope;

    std::map<int, Range> rows_; // keyed by the last id of each range
    std::vector<Slot> slots_;
    std::vector<int> slotIds_;                   // the slots' ids, for the rule book's whole-pass answer
    std::vector<CommandRuleAnswer> passAnswers_; // the rule book's answers in a pass, by slot
    bool bookPrepared_ = false;                  // the rule book has been given the slots' ids
    std::map<int, size_t> actions_;              // id -> its slot
    QObject *actionParent_;
    std::unique_ptr<QTimer> updateTimer_;
    std::unique_ptr<CommandRuleBook> ruleBook_;
    FailureReport failureReport_;
    mutable int passDepth_ = 0;
};

} // namespace lacewyn
