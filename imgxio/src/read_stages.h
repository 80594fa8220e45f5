#pragma once
// Row conversion on the way in: the sink format and the two stages that turn a reader's row
// into a sink row. Chosen once per read; each routine is one pass over one row.
#include <cstddef>
#include <cstdint>

namespace imgxio {

// Bits per pixel of a sink row and of its alpha samples, by ImExpFormat code (0 if unknown).
int SinkBits(int format);
int SinkAlphaBits(int format);
size_t PackedRowBytes(int bits, size_t width);

// The first format of `accepted` that fits, or 0.
int ChooseSinkFormat(int bits, int accepted, bool colour);

struct ReadLayout {
    int bits = 8;
    bool multiPlane = false;
    bool packed = false;
    bool palette = false;
    bool inverted = false;
    bool bgrOrder = false;
    bool alpha = false;
    int sinkFormat = 16;
};

struct StageChoice {
    bool possible = true;
    int stage1 = 0; // 0: none
    int stage2 = 0;
};

StageChoice ChooseStages(const ReadLayout &layout);

struct RowContext {
    const uint8_t *source = nullptr;
    uint8_t *intermediate = nullptr; // the source row itself without stage 1
    uint8_t *output = nullptr;
    size_t width = 0;
    size_t sinkRowLength = 0;
    size_t planeStride = 0;
    size_t alphaOffset = 0;
    const uint8_t *palette = nullptr;
};

using RowRoutine = void (*)(const RowContext &);
RowRoutine Stage1Routine(int stage); // null for 0 or an unknown stage
RowRoutine Stage2Routine(int stage);

// Bytes of the intermediate row (0 without stage 1) and of the output row without slack.
size_t IntermediateRowBytes(const StageChoice &stages, int sinkFormat, bool alpha, size_t width);
size_t OutputRowBytes(int sinkFormat, bool alpha, size_t width, size_t *alphaOffset);

} // namespace imgxio
