#pragma once
// The program's 16 x 16 8-bit cell bitmaps (stitch shapes by kind, canvas textures), each served
// as a 1320-byte block: header, 256-entry palette, pixels bottom-up.
#include <array>
#include <cstdint>
#include <optional>

namespace lacewyn {

using CellBitmap = std::array<uint8_t, 40 + 256 * 4 + 256>;

// Empty when the program holds no bitmap of that id.
std::optional<CellBitmap> LoadCellBitmap(int id);

// Writes the 40-byte header of a 16 x 16 8-bit cell block with a full 256-entry table.
void WriteFlossHeader(uint8_t *block);

inline constexpr int kFullCrossBitmap = 249;
inline constexpr int kSplitCrossBitmap = 212;
// The bitmap of a drawable kind 0-24; kFullCrossBitmap for every other value.
int StitchKindBitmap(int kind);
// The texture of a canvas kind (1-5, anything else the plain one).
int CanvasTextureBitmap(int canvasKind);

} // namespace lacewyn
