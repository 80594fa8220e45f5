#pragma once
// Command ids of the project-file and picture-input commands, and of the commands they start.
namespace lacewyn::file_commands {

// Started by the commands here.

} // namespace lacewyn::file_commands
