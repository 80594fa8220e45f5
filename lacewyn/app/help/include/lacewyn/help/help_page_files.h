#pragma once
// Writes the program's help folder: the contents, a page for every command the frame's menus and
// bars offer, and a page for every dialog and palette, each named by its help id.
#include <QString>

#include <optional>
#include <vector>

namespace lacewyn {

// The help ids written (0 is the contents); nothing when a page could not be written or two
// dialogs claim one help id. Needs the program's application context.
std::optional<std::vector<int>> WriteHelpPages(const QString &folder);

} // namespace lacewyn
