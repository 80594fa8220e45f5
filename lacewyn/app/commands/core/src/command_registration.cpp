/*
 * Works on a family's list of rows, either handing them to the command table or searching it
 * directly and running a handler without the table.
 */
#include <lacewyn/commands/command_registration.h>

#include <lacewyn/commands/command_failure.h>

#include <algorithm>

namespace lacewyn {

void RegisterCommands(CommandTable &table, std::span<const CommandRegistration> rows) {
    // A row that throws ends the loop with the rows before it already registered.
    for (const CommandRegistration &row : rows)
        table.RegisterRange(row.id, row.LastId(), row.row);
}

std::vector<int> RegisteredIds(std::span<const CommandRegistration> rows) {
    // A row with id 5 and lastId 7 adds 5, 6 and 7.
    std::vector<int> ids;
    for (const CommandRegistration &row : rows)
        for (int id = row.id; id <= row.LastId(); ++id)
            ids.push_back(id);
    return ids;
}

const CommandRegistration *FindRegistration(std::span<const CommandRegistration> rows, int id) {
    const auto row =
        std::find_if(rows.begin(), rows.end(), [id](const CommandRegistration &r) { return r.Covers(id); });
    return row == rows.end() ? nullptr : &*row;
}

bool RunRegistered(std::span<const CommandRegistration> rows, int id,
                   const CommandTable::FailureReport &report) {
    const CommandRegistration *row = FindRegistration(rows, id);
    if (!row || !row->row.run)
        return false;
    RunReportingFailure(id, row->row.run, report);
    // Also reached when the handler threw, as its exception was caught and reported.
    return true;
}

} // namespace lacewyn
