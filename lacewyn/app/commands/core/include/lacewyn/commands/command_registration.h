#pragma once
// A command family's rows, written beside its handlers: each id (or range of ids) with its
// handler and, where the family's rule book does not cover it, its own rules and the gate of the
// piece serving it. The family hands the list to the command table once:
//
//   std::vector<CommandRegistration> LayerCommands::Registrations() {
//       return {{kLayerNew, {.run = [this](int) { NewLayer(); }}}, ...};
//   }
//   RegisterCommands(table, commands.Registrations());
#include <lacewyn/commands/command_table.h>

#include <span>
#include <vector>

namespace lacewyn {

struct CommandRegistration {
    int id = 0;
    CommandRow row;
    int lastId = 0; // the row serves id to lastId; 0: id alone
    int LastId() const { return lastId ? lastId : id; }
    bool Covers(int command) const { return command >= id && command <= LastId(); }
};

// Registers every row in table; a second row for an id throws std::logic_error, as in Register.
__attribute__((visibility("default"))) void RegisterCommands(CommandTable &table,
                                                             std::span<const CommandRegistration> rows);

// The row covering id; null when there is none.
__attribute__((visibility("default"))) const CommandRegistration *
FindRegistration(std::span<const CommandRegistration> rows, int id);

// Every id the rows cover, in their order.
__attribute__((visibility("default"))) std::vector<int>
RegisteredIds(std::span<const CommandRegistration> rows);

// Runs the handler of the row covering id without asking its rules, handing what it throws to
// report as the command table does; false when no row covers id or the row has no handler.
__attribute__((visibility("default"))) bool RunRegistered(std::span<const CommandRegistration> rows, int id,
                                                          const CommandTable::FailureReport &report);

} // namespace lacewyn
