#pragma once
// The rules of many commands kept in one place. A row of the command table that brings no enabled
// or checked rule of its own takes the book's for its id, so a command family registers only its
// handler (and the gate of the piece serving it) and the states stay in one table. The book reads
// what its rules look at once per pass and answers every id of the pass from that reading.
#include <cstddef>
#include <cstdint>
#include <span>

namespace lacewyn {

// The book's answer for one id. One byte of one-bit fields: a pass builds and reads one for every
// command, and as its bits a whole answer is made or read with one operation.
struct CommandRuleAnswer {
    bool covered : 1 = false;      // the book has a rule for the id
    bool enabled : 1 = true;       // meaningful when covered
    bool checkable : 1 = false;    // the rule has a check
    bool checked : 1 = false;      // meaningful when checkable
    bool needsService : 1 = false; // served by an optional piece: a row without a gate is disabled
    uint8_t unused : 3 = 0;        // keeps the whole byte defined

    enum Bit : uint8_t { kCovered = 1, kEnabled = 2, kCheckable = 4, kChecked = 8, kNeedsService = 16 };
    constexpr uint8_t Bits() const {
        return static_cast<uint8_t>(covered | enabled << 1 | checkable << 2 | checked << 3 |
                                    needsService << 4);
    }
    static constexpr CommandRuleAnswer FromBits(uint8_t bits) {
        return {.covered = (bits & kCovered) != 0,
                .enabled = (bits & kEnabled) != 0,
                .checkable = (bits & kCheckable) != 0,
                .checked = (bits & kChecked) != 0,
                .needsService = (bits & kNeedsService) != 0};
    }
};

class __attribute__((visibility("default"))) CommandRuleBook {
public:
    // Why the rules are about to be read: one command's state (before it runs, or asked alone), the
    // pass over every action after a command or a change, or a menu about to open. Only a menu may
    // ask other programs (the clipboard's owner) for anything.
    enum class Pass { Single, Idle, Menu };

    virtual ~CommandRuleBook() = default;
    // Reads the facts the rules look at. Every Answer until the next call uses this reading.
    virtual void BeginPass(Pass pass) = 0;
    // The rule of id over the last reading; never changes any state.
    virtual CommandRuleAnswer Answer(int id) const = 0;
    // The ids that whole-pass answers will be asked for, in their order, given again whenever they
    // change. A book may work out here, once, what it needs of each id, so a pass looks up nothing.
    virtual void Prepare(std::span<const int> ids) { (void)ids; }
    // The answers of a whole pass at once: answers[i] for ids[i].
    virtual void AnswerAll(std::span<const int> ids, std::span<CommandRuleAnswer> answers) const {
        for (size_t i = 0; i < ids.size(); ++i)
            answers[i] = Answer(ids[i]);
    }
};

} // namespace lacewyn
