#pragma once
// The shape every library-based converter's entry points share: the state of one read or write
// lives behind converterState from the first call to the clean-up, and no exception leaves.
#include <imgxio/convert.h>

#include <algorithm>
#include <memory>
#include <new>

namespace converters {

template <class State> State *StateOf(ConvWriteParams *p) {
    return p ? static_cast<State *>(p->converterState) : nullptr;
}

// Creates the state over the params' stream and runs first on it; the state stays for the clean-up
// whatever first answers.
template <class State, class First> int StartWith(ConvWriteParams *p, First &&first) {
    if (!p || !p->stream)
        return kConvGeneral;
    try {
        auto state = std::make_unique<State>(*p->stream);
        State &kept = *state;
        p->converterState = state.release();
        return first(kept);
    } catch (const std::bad_alloc &) {
        return kConvNoMemory;
    } catch (...) {
        return kConvGeneral;
    }
}

template <class State> void CleanUp(ConvWriteParams *p) {
    if (!p)
        return;
    delete StateOf<State>(p);
    p->converterState = nullptr;
}

// Rows in imgxio-chosen bands of at most maxRows, top row first.
inline void AskForBands(ConvWriteParams &p, int maxRows) {
    p.bandMode = kConvBandsByImgxio;
    p.rowOrder = kConvTopRowFirst;
    p.converterSetsBandRows = 0;
    p.maxBandRows = std::max(1, std::min(p.height, maxRows));
}

// Starts a write of packed rows in one plane, bytesPerLine long, in imgxio's bands of at most
// maxRows rows.
template <class State>
int StartPackedWrite(ConvWriteParams *p, int bytesPerLine, bool bgrOrder, int maxRows) {
    return StartWith<State>(p, [&](State &) {
        p->bytesPerLine = bytesPerLine;
        p->packed = 1;
        p->bgrOrder = bgrOrder ? 1 : 0;
        p->planes = 1;
        AskForBands(*p, maxRows);
        return kConvOk;
    });
}

// Whether a band imgxio hands over is the next one, whole and inside the picture.
inline bool IsNextBand(const ConvWriteParams &p, int rowsDone, int maxRows) {
    return p.bandFirstRow == rowsDone && p.bandRows >= 1 && p.bandRows <= maxRows &&
           p.bandFirstRow + p.bandRows <= p.height;
}

} // namespace converters
