#pragma once
// Command ids and texts of the clipboard, stored-piece and motif brush commands.
namespace lacewyn::clipboard_commands {

inline constexpr int IDS_SELECT_BLACKWORK = 150;
inline constexpr int IDS_SELECT_MOTIF = 151;
inline constexpr int IDS_SAVE_BLACKWORK = 160;
inline constexpr int IDS_SAVE_MOTIF = 170;
inline constexpr int IDS_BLACKWORKS_FOLDER = 188;
inline constexpr int IDS_MOTIFS_FOLDER = 189;

} // namespace lacewyn::clipboard_commands
