#pragma once
// The routines that merge one processed row into an output row: weighted by the selection's
// feathered edge, by each value's own transparency, and optionally composited over a coverage row.
#include <cstdint>

namespace kvapi::exec {

struct BlendRow {
    uint8_t *out;         // the output row from pixel 0
    uint8_t *coverage;    // the coverage row from pixel 0, or null
    const void *values;   // one processed value per pixel, the first for pixel left
    const uint8_t *edge;  // selection edge weights (0 inside, 255 outside), or null when hard
    const uint8_t *edge2; // second edge weights, or null
    int left;
    int count;
};

using BlendRoutine = void (*)(const BlendRow &row);

// replace: V; noCoverage: R; oneEdge: F; direct: the edge is not used. Null for a type that is
// not one of the seven.
BlendRoutine ChooseBlendRoutine(int type, bool replace, bool noCoverage, bool oneEdge, bool direct);

// Bytes of one processed value for an output type: 8 for the 16-bit channel types, else 4.
inline int ProcessedValueSize(int type) {
    return type == 32 || type == 64 ? 8 : 4;
}

} // namespace kvapi::exec
