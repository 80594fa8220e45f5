#pragma once
// The rules of many commands kept in one place. A row of the command table that brings no enabled
// or checked rule of its own takes the book's for its id, so a command family registers only its
// handler (and the gate of the piece serving it) and the states stay in one table. The book reads
// what its rules look at once per pass and answers every id of the pass from that reading.
namespace lacewyn {

// The book's answer for one id.
struct CommandRuleAnswer {
    bool covered = false;      // the book has a rule for the id
    bool enabled = true;       // meaningful when covered
    bool checkable = false;    // the rule has a check
    bool checked = false;      // meaningful when checkable
    bool needsService = false; // the command is served by an optional piece: a row without a gate is disabled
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
};

} // namespace lacewyn
