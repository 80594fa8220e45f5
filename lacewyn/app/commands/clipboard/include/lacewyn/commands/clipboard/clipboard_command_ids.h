#pragma once
// Command ids and texts of the clipboard, stored-piece and motif brush commands.
namespace lacewyn::clipboard_commands {

inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_LAYER_VIA_COPY = 33128;
inline constexpr int ID_LAYER_VIA_CUT = 33129;
inline constexpr int ID_SELECTION_BY_BLACKWORK = 33132;
inline constexpr int ID_MOTIF_BRUSH = 33133;
inline constexpr int ID_SAVE_AS_BLACKWORK = 33176;
inline constexpr int ID_SAVE_AS_MOTIF = 33177;

inline constexpr int IDS_SELECT_BLACKWORK = 150;
inline constexpr int IDS_SELECT_MOTIF = 151;
inline constexpr int IDS_SAVE_BLACKWORK = 160;
inline constexpr int IDS_SAVE_MOTIF = 170;
inline constexpr int IDS_BLACKWORKS_FOLDER = 188;
inline constexpr int IDS_MOTIFS_FOLDER = 189;

} // namespace lacewyn::clipboard_commands
