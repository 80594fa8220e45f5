#include <lacewyn/commands/command_table.h>

#include <lacewyn/commands/command_failure.h>

#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace lacewyn {

namespace {

enum RowPart : uint8_t { kHasRow = 1, kHasRun = 2, kOwnEnabled = 4, kOwnChecked = 8, kOwnGate = 16 };

// A state as one byte, so a pass compares what it worked out with what the action shows at once.
constexpr uint8_t BitsOf(CommandState state) {
    return static_cast<uint8_t>(state.present | state.enabled << 1 | state.checkable << 2 |
                                state.checked << 3);
}
constexpr CommandState StateOf(uint8_t bits) {
    return {.present = (bits & 1) != 0,
            .enabled = (bits & 2) != 0,
            .checkable = (bits & 4) != 0,
            .checked = (bits & 8) != 0};
}

// The state of a row without rules or a gate of its own (or of no row), by its shape and the bits
// of the book's answer: read from this table, most rows of a pass cost one load.
constexpr auto kBookStates = [] {
    std::array<std::array<uint8_t, 32>, kOwnEnabled> states{};
    for (uint8_t shape = 0; shape < kOwnEnabled; ++shape)
        for (uint8_t bits = 0; bits < 32; ++bits) {
            const CommandRuleAnswer book = CommandRuleAnswer::FromBits(bits);
            const bool served = !book.needsService;
            states[shape][bits] = shape & kHasRow
                                      ? BitsOf({.present = true,
                                                .enabled = (shape & kHasRun) && book.enabled && served,
                                                .checkable = book.checkable,
                                                .checked = book.checkable && book.checked && served})
                                      : 0;
        }
    return states;
}();

} // namespace

CommandTable::CommandTable(QObject *actionParent)
    : actionParent_(actionParent ? actionParent : this), updateTimer_(std::make_unique<QTimer>()) {
    updateTimer_->setSingleShot(true);
    updateTimer_->setInterval(0);
    connect(updateTimer_.get(), &QTimer::timeout, this, &CommandTable::UpdateAll);
}

CommandTable::~CommandTable() {
    // Actions that outlive the table (owned by the frame) must not reach its slots any more.
    for (const Slot &slot : slots_)
        if (slot.action)
            disconnect(slot.action, nullptr, this, nullptr);
}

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
    const Range &added = rows_.emplace(last, Range{first, last, std::move(row)}).first->second;
    for (auto it = actions_.lower_bound(first); it != actions_.end() && it->first <= last; ++it) {
        slots_[it->second].range = &added;
        slots_[it->second].shape = ShapeOf(&added);
        slots_[it->second].applied = kUnknownState;
    }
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
    bookPrepared_ = false;
    ScheduleUpdate();
}

CommandState CommandTable::State(int id) const {
    const PassScope pass(*this, CommandRuleBook::Pass::Single);
    const Range *range = Find(id);
    return StateOf(Evaluate(id, range, ShapeOf(range), BookAnswer(id)));
}

CommandRuleAnswer CommandTable::BookAnswer(int id) const {
    return ruleBook_ ? ruleBook_->Answer(id) : CommandRuleAnswer{};
}

uint8_t CommandTable::ShapeOf(const Range *range) {
    if (!range)
        return 0;
    const CommandRow &row = range->row;
    return static_cast<uint8_t>(kHasRow | (row.run ? kHasRun : 0) | (row.enabled ? kOwnEnabled : 0) |
                                (row.checked ? kOwnChecked : 0) | (row.service ? kOwnGate : 0));
}

// Inlined: it runs for every command of every pass.
[[gnu::always_inline]] inline uint8_t CommandTable::Evaluate(int id, const Range *range, uint8_t shape,
                                                             CommandRuleAnswer book) const {
    if (shape < kOwnEnabled)
        return kBookStates[shape][book.Bits()];
    const bool checkable = (shape & kOwnChecked) || book.checkable;
    const bool mayEnable = (shape & kHasRun) && ((shape & kOwnEnabled) || book.enabled);
    const bool mayCheck = checkable && ((shape & kOwnChecked) || book.checked);
    // The gate is asked only when its answer matters, and a piece that is absent is not asked for
    // its rules either.
    if (!mayEnable && !mayCheck)
        return BitsOf({.present = true, .checkable = checkable});
    const bool served = shape & kOwnGate ? range->row.service() : !book.needsService;
    const bool enabled = mayEnable && served && (!(shape & kOwnEnabled) || range->row.enabled(id));
    const bool checked = mayCheck && served && (!(shape & kOwnChecked) || range->row.checked(id));
    return BitsOf({.present = true, .enabled = enabled, .checkable = checkable, .checked = checked});
}

bool CommandTable::Run(int id) {
    const CommandState state = State(id);
    ScheduleUpdate();
    if (!state.enabled)
        return false;
    // Copied: the handler may register rows and so move the one it runs from.
    const CommandRow::Handler run = Find(id)->row.run;
    const FailureReport report = failureReport_;
    const QPointer<CommandTable> self(this);
    RunReportingFailure(id, run, report);
    if (!self) // the handler closed the window that owned the table
        return true;
    // Qt toggled a checkable action on its trigger; the rule gives it back its real state now.
    if (const auto slot = actions_.find(id); slot != actions_.end())
        Apply(slots_[slot->second]);
    emit commandRan(id);
    return true;
}

QAction *CommandTable::Action(int id, const QString &text) {
    if (QAction *existing = FindAction(id))
        return existing;
    auto *action = new QAction(text, actionParent_);
    action->setData(id);
    const auto [it, added] = actions_.try_emplace(id, slots_.size());
    const size_t index = it->second;
    if (added) {
        slots_.push_back({.id = id, .shape = ShapeOf(Find(id)), .range = Find(id)});
        slotIds_.push_back(id);
        passAnswers_.emplace_back();
        bookPrepared_ = false;
    }
    slots_[index].action = action;
    slots_[index].applied = kUnknownState;
    // The triggered flag is Qt's toggled state, never the command's: only the rules check.
    connect(action, &QAction::triggered, this, [this, id](bool) { Run(id); });
    // Whatever changed the action (Qt's toggle on a trigger, anyone's setter), the next pass
    // writes its state again.
    connect(action, &QAction::changed, this, [this, index] { slots_[index].applied = kUnknownState; });
    connect(action, &QObject::destroyed, this, [this, index] { slots_[index].action = nullptr; });
    Apply(slots_[index]);
    return action;
}

QAction *CommandTable::FindAction(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : slots_[it->second].action;
}

void CommandTable::Apply(Slot &slot) {
    if (!slot.action)
        return;
    const PassScope pass(*this, CommandRuleBook::Pass::Single);
    Write(slot, Evaluate(slot.id, slot.range, slot.shape, BookAnswer(slot.id)));
}

[[gnu::always_inline]] inline void CommandTable::Write(Slot &slot, uint8_t state) {
    if (state == slot.applied)
        return;
    const CommandState written = StateOf(state);
    slot.action->setEnabled(written.enabled);
    slot.action->setCheckable(written.checkable);
    slot.action->setChecked(written.checked);
    slot.applied = state;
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
        if (!isCommand)
            continue;
        if (const auto slot = actions_.find(id);
            slot != actions_.end() && slots_[slot->second].action == action)
            Apply(slots_[slot->second]);
    }
}

void CommandTable::UpdateAll() {
    updateTimer_->stop();
    {
        const PassScope pass(*this, CommandRuleBook::Pass::Idle);
        // The book answers the whole pass in one go; the slots' own rules and gates follow.
        if (ruleBook_) {
            if (!bookPrepared_)
                ruleBook_->Prepare(slotIds_);
            bookPrepared_ = true;
            ruleBook_->AnswerAll(slotIds_, passAnswers_);
        } else {
            std::fill(passAnswers_.begin(), passAnswers_.end(), CommandRuleAnswer{});
        }
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].action)
                Write(slots_[i], Evaluate(slots_[i].id, slots_[i].range, slots_[i].shape, passAnswers_[i]));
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
