#pragma once
// The colour correction a previewing dialog publishes: the picture paint and the kit's picture
// controls pass the published one to their draw context, so the view shows the picture through
// the tables without changing it.
#include <array>
#include <cstdint>

#include <lacewyn/picture/channel_tables.h>

namespace lacewyn {

class CCorrectColor {
public:
    CCorrectColor();
    // One output row in place: 8-bit rows through the red table, 24-bit pixels (B, G, R) through
    // their channel tables; rows below 8 bits are left alone.
    void CorrectRow(unsigned char *row, int bitsPerPixel, int count) const;
    // Palette entries in the draw context's layout (B, G, R, flags), in place.
    void SetPaletteGamma(unsigned char *entries, int count) const;
    void SetTables(const ChannelTables &tables) { tables_ = tables; }
    const ChannelTables &Tables() const { return tables_; }

private:
    ChannelTables tables_;
};

// The one correction being previewed, null when none; not owned.
CCorrectColor *PreviewCorrection();
void SetPreviewCorrection(CCorrectColor *correction);

} // namespace lacewyn
