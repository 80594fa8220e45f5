#pragma once
// Small pictures and DIBs made inside the tests.
#include <cstdint>
#include <functional>
#include <vector>

#include <kvwa/kvwa.h>

#include "lacewyn/picture/wa_create.h"

OwnedWorkArea MakeWorkArea(int type, int width, int height, const PALETTEENTRY* palette = nullptr);
// Sets every sample: channel c of pixel (x, y) becomes value(x, y, c). 1- and 4-bit work areas
// take one value per pixel.
void FillWorkArea(KvWA2000::WA& wa, const std::function<uint32_t(int x, int y, int c)>& value);
// Sample c of pixel (x, y), read straight from the row bytes.
uint32_t SampleAt(const KvWA2000::ReadWA& wa, int x, int y, int c = 0);
std::vector<uint8_t> RowBytes(const KvWA2000::ReadWA& wa, int y);

struct DibSpec {
    int width = 1;
    int height = 1;
    int bits = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    std::vector<RGBQUAD> table;
    std::vector<uint32_t> masks; // written after the header when not empty
    // Bottom-up rows, each padded to the stride by the builder.
    std::vector<std::vector<uint8_t>> rows;
    uint32_t headerSize = 40;
};
std::vector<uint8_t> BuildDib(const DibSpec& spec);
