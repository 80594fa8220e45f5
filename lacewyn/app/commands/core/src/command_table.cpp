#include <lacewyn/commands/command_table.h>

#include <QMenu>
#include <QTimer>

#include <stdexcept>
#include <string>

namespace lacewyn {

CommandTable::CommandTable(QObject *actionParent)
    : actionParent_(actionParent ? actionParent : this), updateTimer_(std::make_unique<QTimer>()) {
    updateTimer_->setSingleShot(true);
    updateTimer_->setInterval(0);
    connect(updateTimer_.get(), &QTimer::timeout, this, &CommandTable::UpdateAll);
}

CommandTable::~CommandTable() = default;

void CommandTable::Register(int id, CommandRow row) {
    RegisterRange(id, id, std::move(row));
}

void CommandTable::RegisterRange(int first, int last, CommandRow row) {
    if (first > last)
        throw std::logic_error("command range " + std::to_string(first) + "-" + std::to_string(last) +
                               " is reversed");
    // The first row ending at or after `first` is the only one that can overlap.
    const auto next = rows_.lower_bound(first);
    if (next != rows_.end() && next->second.first <= last)
        throw std::logic_error("command " + std::to_string(std::max(first, next->second.first)) +
                               " already has a row");
    rows_.emplace(last, Range{first, last, std::move(row)});
    ScheduleUpdate();
}

const CommandTable::Range *CommandTable::Find(int id) const {
    const auto it = rows_.lower_bound(id);
    return it != rows_.end() && it->second.first <= id ? &it->second : nullptr;
}

bool CommandTable::Has(int id) const {
    return Find(id) != nullptr;
}

// The rule book reads its facts when the outermost pass begins; the passes inside it reuse them.
class CommandTable::PassScope {
public:
    PassScope(const CommandTable &table, CommandRuleBook::Pass pass) : table_(table) {
        if (table_.passDepth_++ == 0 && table_.ruleBook_)
            table_.ruleBook_->BeginPass(pass);
    }
    ~PassScope() { --table_.passDepth_; }
    PassScope(const PassScope &) = delete;
    PassScope &operator=(const PassScope &) = delete;

private:
    const CommandTable &table_;
};

void CommandTable::SetRuleBook(std::unique_ptr<CommandRuleBook> book) {
    ruleBook_ = std::move(book);
    ScheduleUpdate();
}

CommandState CommandTable::State(int id) const {
    const PassScope pass(*this, CommandRuleBook::Pass::Single);
    return Evaluate(id);
}

CommandState CommandTable::Evaluate(int id) const {
    CommandState state;
    const Range *range = Find(id);
    if (!range)
        return state;
    const CommandRow &row = range->row;
    const CommandRuleAnswer book = ruleBook_ ? ruleBook_->Answer(id) : CommandRuleAnswer{};
    // A piece that is absent is not asked for its rules either.
    const bool served = row.service ? row.service() : !book.needsService;
    state.present = true;
    state.enabled = row.run && served && (row.enabled ? row.enabled(id) : book.enabled);
    state.checkable = row.checked || book.checkable;
    state.checked = state.checkable && served && (row.checked ? row.checked(id) : book.checked);
    return state;
}

bool CommandTable::Run(int id) {
    const CommandState state = State(id);
    ScheduleUpdate();
    if (!state.enabled)
        return false;
    // Copied: the handler may register rows and so move the one it runs from.
    const CommandRow::Handler run = Find(id)->row.run;
    const QPointer<CommandTable> self(this);
    run(id);
    if (!self) // the handler closed the window that owned the table
        return true;
    // Qt toggled a checkable action on its trigger; the rule gives it back its real state now.
    if (QAction *action = FindAction(id))
        Apply(id, *action);
    emit commandRan(id);
    return true;
}

QAction *CommandTable::Action(int id, const QString &text) {
    if (QAction *existing = FindAction(id))
        return existing;
    auto *action = new QAction(text, actionParent_);
    action->setData(id);
    // The triggered flag is Qt's toggled state, never the command's: only the rules check.
    connect(action, &QAction::triggered, this, [this, id](bool) { Run(id); });
    actions_[id] = action;
    Apply(id, *action);
    return action;
}

QAction *CommandTable::FindAction(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second.data();
}

void CommandTable::Apply(int id, QAction &action) const {
    const CommandState state = State(id);
    action.setEnabled(state.enabled);
    action.setCheckable(state.checkable);
    action.setChecked(state.checked);
}

void CommandTable::WatchMenu(QMenu &menu) {
    connect(&menu, &QMenu::aboutToShow, this, [this, menu = &menu] { UpdateMenu(*menu); });
}

void CommandTable::UpdateMenu(QMenu &menu) {
    const PassScope pass(*this, CommandRuleBook::Pass::Menu);
    for (QAction *action : menu.actions()) {
        if (QMenu *sub = action->menu()) {
            UpdateMenu(*sub);
            continue;
        }
        bool isCommand = false;
        const int id = action->data().toInt(&isCommand);
        if (isCommand && FindAction(id) == action)
            Apply(id, *action);
    }
}

void CommandTable::UpdateAll() {
    updateTimer_->stop();
    {
        const PassScope pass(*this, CommandRuleBook::Pass::Idle);
        for (const auto &[id, action] : actions_)
            if (action)
                Apply(id, *action);
    }
    emit updated();
}

void CommandTable::ScheduleUpdate() {
    if (!updateTimer_->isActive())
        updateTimer_->start();
}

bool CommandTable::UpdatePending() const {
    return updateTimer_->isActive();
}

} // namespace lacewyn
