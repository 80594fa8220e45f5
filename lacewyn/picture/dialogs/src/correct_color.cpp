#include "lacewyn/picture/dialogs/correct_color.h"

namespace lacewyn {

namespace {
CCorrectColor *previewCorrection = nullptr;
} // namespace

CCorrectColor *PreviewCorrection() {
    return previewCorrection;
}
void SetPreviewCorrection(CCorrectColor *correction) {
    previewCorrection = correction;
}

CCorrectColor::CCorrectColor() : tables_(SameForAllChannels(BrightnessTable(0))) {}

void CCorrectColor::CorrectRow(unsigned char *row, int bitsPerPixel, int count) const {
    if (bitsPerPixel < 8)
        return;
    if (bitsPerPixel == 8) {
        for (int i = 0; i < count; ++i)
            row[i] = tables_.red[row[i]];
        return;
    }
    for (int i = 0; i < count; ++i, row += 3) {
        row[0] = tables_.blue[row[0]];
        row[1] = tables_.green[row[1]];
        row[2] = tables_.red[row[2]];
    }
}

void CCorrectColor::SetPaletteGamma(unsigned char *entries, int count) const {
    for (int i = 0; i < count; ++i, entries += 4) {
        entries[0] = tables_.blue[entries[0]];
        entries[1] = tables_.green[entries[1]];
        entries[2] = tables_.red[entries[2]];
    }
}

} // namespace lacewyn
