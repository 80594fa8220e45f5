#pragma once
// Texts and menus of the document's tool, pen, canvas, selection and undo commands, and the
// tool each tool command chooses.
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/state/command_rules.h>

namespace lacewyn::document_commands {

inline constexpr int IDS_SELECT_REGION_FIRST = 110;
inline constexpr int IDR_PEN_SIZE_MENU = 223;
inline constexpr int IDR_PEN_SHAPE_MENU = 224;

// The tool commands and the tool each chooses live with their state rules.
using ::lacewyn::kToolCommands;
using ::lacewyn::ToolCommand;

} // namespace lacewyn::document_commands
