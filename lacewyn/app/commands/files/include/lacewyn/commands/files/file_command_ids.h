#pragma once
// Command ids of the project-file and picture-input commands, and of the commands they start.
namespace lacewyn::file_commands {

inline constexpr int ID_SAVE_PROJECT = 57603;
inline constexpr int ID_SAVE_PROJECT_AS = 57604;
inline constexpr int ID_PICTURE_FROM_DISK = 32771;
inline constexpr int ID_PICTURE_FROM_SCANNER = 32793;
inline constexpr int ID_PICTURE_FROM_OTHER_TWAIN = 32860;
inline constexpr int ID_PICTURE_FROM_CAMERA = 32859;
inline constexpr int ID_TWAIN_SETTINGS = 32858;
inline constexpr int ID_PASTE_PICTURE = 32784;

// Started by the commands here.
inline constexpr int ID_START_EDITING = 32855;
inline constexpr int ID_CONTINUE_WIZARD = 33109;

} // namespace lacewyn::file_commands
