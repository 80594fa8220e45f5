// A memory transfer from an untrusted source: the image information, a palette, one strip's
// fields and its bytes, all taken from the input.
#include <lacewyn/input/twain_strips.h>

#include <wahelpers/wa_helpers.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    constexpr size_t kHead = sizeof(TW_IMAGEINFO) + 4 + 7 * 4;
    if (size < kHead)
        return 0;
    TW_IMAGEINFO info;
    std::memcpy(&info, data, sizeof info);
    // Small pictures only: the work area itself is not what is tested.
    info.ImageWidth = info.ImageWidth % 257;
    info.ImageLength = info.ImageLength % 257;
    const uint8_t *at = data + sizeof info;
    TW_PALETTE8 palette{};
    palette.NumColors = uint16_t(at[0] | at[1] << 8);
    palette.PaletteType = at[2] % 4;
    for (int i = 0; i < 256; ++i)
        palette.Colors[i] = {uint8_t(i), uint8_t(i * 7), uint8_t(i * 13), uint8_t(i ^ at[3])};
    at += 4;
    TW_IMAGEMEMXFER strip{};
    TW_UINT32 fields[7];
    std::memcpy(fields, at, sizeof fields);
    strip.Compression = TW_UINT16(fields[0] & 1);
    strip.BytesPerRow = fields[1];
    strip.Columns = fields[2];
    strip.Rows = fields[3];
    strip.XOffset = fields[4];
    strip.YOffset = fields[5];
    strip.BytesWritten = fields[6];
    std::vector<uint8_t> bytes(data + kHead, data + size);
    strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, TW_UINT32(bytes.size()), bytes.data()};
    const char *error = nullptr;
    auto store = lacewyn::TwainStripStore::Create(info, &palette, (at[-1] & 1) != 0, &error);
    if (store) {
        store->Store(strip);
        store->Store(strip);
    }
    return 0;
}
