#pragma once
// Runs a command of a group with the document commands' failure display, so no exception leaves
// a command: the handlers change the document only after everything that can fail has succeeded.
#include <lacewyn/commands/document/document_commands.h>

#include <algorithm>
#include <vector>

namespace lacewyn {

// Runs handler(id) showing its failures when id belongs to group; false for other ids.
template <typename Handler>
bool RunGroupCommand(CLacewyn40Doc &doc, const std::vector<int> &group, int id, Handler handler) {
    if (std::find(group.begin(), group.end(), id) == group.end())
        return false;
    RunShowingFailures(doc, [&] { handler(id); });
    return true;
}

} // namespace lacewyn
