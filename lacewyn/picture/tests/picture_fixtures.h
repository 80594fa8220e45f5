#pragma once
// Small pictures and DIBs made inside the tests.
#include <cstdint>
#include <functional>
#include <vector>

#include <kvwa/kvwa.h>

#include "lacewyn/picture/wa_create.h"

namespace lacewyn {

OwnedWorkArea MakeWorkArea(int type, int width, int height, const PALETTEENTRY *palette = nullptr);
// Sets every sample: channel c of pixel (x, y) becomes value(x, y, c). 1- and 4-bit work areas
// take one value per pixel.
void FillWorkArea(KvWA2000::WA &wa, const std::function<uint32_t(int x, int y, int c)> &value);
// Sample c of pixel (x, y), read straight from the row bytes.
uint32_t SampleAt(const KvWA2000::ReadWA &wa, int x, int y, int c = 0);
std::vector<uint8_t> RowBytes(const KvWA2000::ReadWA &wa, int y);

struct DibSpec {
    DibSpec(int w = 1, int h = 1, int b = 24) : width(w), height(h), bits(b) {}
    DibSpec Compression(uint32_t c) const { return With(&DibSpec::compression, c); }
    DibSpec ColoursUsed(uint32_t n) const { return With(&DibSpec::coloursUsed, n); }
    DibSpec Table(std::vector<RGBQUAD> t) const { return With(&DibSpec::table, std::move(t)); }
    DibSpec Masks(std::vector<uint32_t> m) const { return With(&DibSpec::masks, std::move(m)); }
    DibSpec Rows(std::vector<std::vector<uint8_t>> r) const { return With(&DibSpec::rows, std::move(r)); }
    DibSpec HeaderSize(uint32_t s) const { return With(&DibSpec::headerSize, s); }

    int width;
    int height;
    int bits;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    std::vector<RGBQUAD> table;
    std::vector<uint32_t> masks; // written after the header when not empty
    // Bottom-up rows, each padded to the stride by the builder.
    std::vector<std::vector<uint8_t>> rows;
    uint32_t headerSize = 40;

private:
    template <typename T> DibSpec With(T DibSpec::*member, T value) const {
        DibSpec copy = *this;
        copy.*member = std::move(value);
        return copy;
    }
};
std::vector<uint8_t> BuildDib(const DibSpec &dib);

} // namespace lacewyn
