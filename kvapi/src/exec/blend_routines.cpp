/*
 * Merges a row of processed values into an output row. ChooseBlendRoutine picks an instance of
 * Blend or Plain from the output type and four flags; Blend sets up a Blender, whose Run splits
 * the row by edge weight and passes the parts to Inside, Ring or BlendOne. Values and edge weights
 * are indexed from 0 for pixel left, while the output and coverage pointers are moved to left
 * first. A value with all bits set means no result and leaves its pixel alone. Weights run from 0
 * to 255, and divisions by 255 round down.
 */
#include "blend_routines.h"

#include "opaque_rgb.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kvapi::exec {
namespace {

// Value layout of each blended output type: channel count, sample type and value type. Output
// channel k (blue first for the colour types) is processed channel channels - 1 - k.
template <int Type> struct Layout;
// One byte per pixel in the output, but still a 32-bit value: the sample is in the low byte and
// the transparency in the top byte, as for the colour type.
template <> struct Layout<8> {
    using Value = uint32_t;
    using Sample = uint8_t;
    static constexpr int kChannels = 1;
};
// A value 0xTTBBGGRR holds the transparency on top, and blue, which goes out first, just below it.
template <> struct Layout<16> {
    using Value = uint32_t;
    using Sample = uint8_t;
    static constexpr int kChannels = 3;
};
// The same arrangement as type 8 with 16-bit words: sample in bits 0 to 15, transparency in bits
// 48 to 63.
template <> struct Layout<32> {
    using Value = uint64_t;
    using Sample = uint16_t;
    static constexpr int kChannels = 1;
};
template <> struct Layout<64> {
    using Value = uint64_t;
    using Sample = uint16_t;
    static constexpr int kChannels = 3;
};

template <int Type> struct Pixel : Layout<Type> {
    using typename Layout<Type>::Value;
    using typename Layout<Type>::Sample;
    using Layout<Type>::kChannels;
    static constexpr int kBits = sizeof(Sample) * 8;
    // Its transparency reads 255, so a test for transparency 0 also rules out a missing result.
    static constexpr Value kNoResult = ~Value{0};

    static unsigned Transparency(Value v) {
        // A transparency above 255 in a 16-bit word counts as 255.
        return std::min<unsigned>(static_cast<unsigned>(v >> (3 * kBits)) & ((1u << kBits) - 1), 255);
    }
    // For type 16 and the value 0x00112233, k 0 gives 0x11 and k 2 gives 0x33. With one channel
    // the shift is 0.
    static unsigned NewChannel(Value v, int k) {
        return static_cast<unsigned>(v >> ((kChannels - 1 - k) * kBits)) & ((1u << kBits) - 1);
    }
};

// The first index from i on whose weight is not weight.
template <uint8_t Weight> int SkipRun(const uint8_t *edge, int i, int n) {
#ifdef __SSE2__
    const __m128i weight = _mm_set1_epi8(static_cast<char>(Weight));
    // Loads 16 weights only while that many remain, so nothing beyond the row is read.
    while (i + 16 <= n) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(edge + i));
        const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, weight)));
        // Bit j of same is set when byte j matches. A mask of 0x0007 has three trailing ones, so
        // the run ends at i + 3.
        if (same != 0xFFFF)
            return i + std::countr_one(same);
        i += 16;
    }
#endif
    // Handles the last weights, fewer than 16, or the whole run without SSE2.
    while (i < n && edge[i] == Weight)
        ++i;
    return i;
}

// V replace, R no coverage, F one edge, Direct: the selection edge counts as 0 everywhere.
template <int Type, bool V, bool R, bool F, bool Direct> struct Blender {
    using P = Pixel<Type>;
    using Value = typename P::Value;
    using Sample = typename P::Sample;
    static constexpr int kChannels = P::kChannels;

    const BlendRow &row;
    const Value *values;
    Sample *out;
    uint8_t *coverage;

    // With Direct the edge pointer is not read, so it may be null; F does the same for edge2 in
    // the next method.
    unsigned Edge(int i) const { return Direct ? 0 : row.edge[i]; }
    unsigned Edge2(int i) const { return F ? 0 : row.edge2[i]; }

    // The value replaces the pixel whatever the routine: inside both edges with t 0.
    bool TakesNew(int i) const { return Edge(i) == 0 && Edge2(i) == 0 && P::Transparency(values[i]) == 0; }

    void StoreNew(int i) const {
        for (int k = 0; k < kChannels; ++k)
            out[i * kChannels + k] = static_cast<Sample>(P::NewChannel(values[i], k));
        // With R the coverage pointer is null and must not be touched.
        if constexpr (!R)
            coverage[i] = 255;
    }

    // old := ((255 - w) old + w new) / 255 on every channel; 8-bit samples keep to 32 bits.
    void Mix(int i, unsigned w) const {
        using Wide = std::conditional_t<sizeof(Sample) == 1, uint32_t, uint64_t>;
        // The two weights add up to 255, so the result stays between old and new and fits the
        // sample. With w 51, old 100 and new 200 it is (204 * 100 + 51 * 200) / 255 = 120.
        for (int k = 0; k < kChannels; ++k) {
            Sample &old = out[i * kChannels + k];
            old = static_cast<Sample>(((255 - w) * Wide{old} + w * Wide{P::NewChannel(values[i], k)}) / 255);
        }
    }

    // Edge weights count outwards, so they are turned round here: edge 55 gives 200, and a second
    // edge of 55 brings it to 200 * 200 / 255 = 156.
    unsigned InsideWeight(int i) const {
        const unsigned w = 255 - Edge(i);
        return F ? w : w * (255 - Edge2(i)) / 255;
    }

    void BlendOne(int i) const {
        const Value v = values[i];
        // Must come before the branches: the replace routines mix without looking at t and would
        // write the all-ones value as a colour.
        if (v == P::kNoResult)
            return;
        const unsigned t = P::Transparency(v);
        if constexpr (V && R) {
            // Replace without coverage: the value's transparency is ignored and only the edges
            // weigh.
            Mix(i, InsideWeight(i));
        } else if constexpr (!V && R) {
            // With no edge in play, a value is stored whole unless it is fully transparent; a
            // partial transparency does not weaken it.
            if constexpr (Direct && F) {
                if (t != 255)
                    StoreNew(i);
                return;
            }
            if (Edge(i) == 255 || Edge2(i) == 255 || t == 255)
                return;
            // Opacity times inside weight: t 127 and edge 55 give 128 * 200 / 255 = 100.
            unsigned a = (255 - t) * (255 - Edge(i)) / 255;
            if constexpr (!F)
                a = a * (255 - Edge2(i)) / 255;
            if (a == 255)
                StoreNew(i);
            else
                Mix(i, a);
        } else if constexpr (V && !R) {
            const unsigned w = InsideWeight(i);
            Mix(i, w);
            // Coverage moves towards the value's opacity with the same weight as the colours: from
            // 100 with w 51 and t 0 it becomes (100 * 204 + 255 * 51) / 255 = 131.
            coverage[i] = static_cast<uint8_t>((coverage[i] * (255 - w) + (255 - t) * w) / 255);
        } else {
            const unsigned w = InsideWeight(i);
            if (w == 0 || t == 255)
                return;
            const uint64_t a = (255 - t) * w / 255;
            // Small products round down to 0, as with t 254 and w 100. Leaving here also keeps f
            // above 0 for the division below.
            if (a == 0)
                return;
            const uint64_t k = coverage[i];
            // f is the joint coverage times 255 and equals the sum of the two colour weights, k *
            // (255 - a) and a * 255. With k 102 and a 51 it is 20808 + 13005 = 33813, so the
            // coverage becomes 132. Where k is 0 the old colour has no weight and the new one is
            // taken exactly.
            const uint64_t f = 65025 - (255 - k) * (255 - a);
            for (int c = 0; c < kChannels; ++c) {
                Sample &old = out[i * kChannels + c];
                old = static_cast<Sample>((old * k * (255 - a) + P::NewChannel(v, c) * a * 255) / f);
            }
            coverage[i] = static_cast<uint8_t>(f / 255);
        }
    }

    // One fully inside pixel: a value with t 0 replaces it, any other is blended.
    void InsideOne(int i) const {
        // Edge2 needs no test here, since Run calls Inside only when F is set.
        if (P::Transparency(values[i]) == 0)
            StoreNew(i);
        else
            BlendOne(i);
    }

    void Inside(int i, int end) const {
        if constexpr (Type == 16 && R) {
            // Opaque values go in groups; a group holding another value goes one by one.
            while (i < end) {
                // The count returned moves i on; the next group is then done singly, so the loop
                // advances even when nothing was stored in bulk. This also finishes a tail shorter
                // than a group.
                i += StoreOpaqueRgb(values + i, out + static_cast<ptrdiff_t>(i) * 3, end - i);
                for (const int stop = std::min(end, i + kOpaqueRgbGroup); i < stop; ++i)
                    InsideOne(i);
            }
        }
        for (; i < end; ++i)
            InsideOne(i);
    }

    // Pixels on the edge itself. With transparency 0 every routine of one edge and no coverage
    // comes to old := (e old + (255 - e) new) / 255, which goes several pixels at a time.
    void Ring(int i, int end) const {
        if constexpr (Type == 16 && R && F && !Direct) {
            while (i < end) {
                i += MixOpaqueRgb(values + i, row.edge + i, out + static_cast<ptrdiff_t>(i) * 3, end - i);
                for (const int stop = std::min(end, i + kOpaqueRgbMixGroup); i < stop; ++i)
                    BlendOne(i);
            }
        }
        for (; i < end; ++i)
            BlendOne(i);
    }

    // Runs outside the edge are skipped and runs inside are plain conversions; neither crosses
    // a value without a result, whose transparency reads 255.
    void Run() const {
        const int n = row.count;
        if constexpr (Direct && F) {
            Inside(0, n);
        } else if constexpr (!F) {
            // With two edges the row is not split into runs; each pixel is decided by itself.
            for (int i = 0; i < n; ++i) {
                if constexpr (!Direct) {
                    if (row.edge[i] == 255)
                        continue;
                }
                if (TakesNew(i))
                    StoreNew(i);
                else
                    BlendOne(i);
            }
        } else {
            // Weights 255, 255, 128, 0, 0 give a skip to index 2, Ring(2, 3) and Inside(3, 5).
            // Each branch moves i by at least one, because the weight at i already belongs to its
            // run.
            int i = 0;
            while (i < n) {
                const uint8_t e = row.edge[i];
                if (e == 255) {
                    i = SkipRun<255>(row.edge, i, n);
                } else if (e == 0) {
                    const int end = SkipRun<0>(row.edge, i, n);
                    Inside(i, end);
                    i = end;
                } else {
                    int end = i + 1;
                    while (end < n && row.edge[end] != 0 && row.edge[end] != 255)
                        ++end;
                    Ring(i, end);
                    i = end;
                }
            }
        }
    }
};

template <int Type, bool V, bool R, bool F, bool Direct> void Blend(const BlendRow &row) {
    using B = Blender<Type, V, R, F, Direct>;
    // The cast comes before the offset, so left counts samples and not bytes for the 16-bit types.
    auto *out =
        reinterpret_cast<typename B::Sample *>(row.out) + static_cast<ptrdiff_t>(row.left) * B::kChannels;
    B{row, static_cast<const typename B::Value *>(row.values), out, R ? nullptr : row.coverage + row.left}
        .Run();
}

// Bit, nibble and index outputs take a value only fully inside the selection.
template <int Type> void Plain(const BlendRow &row) {
    // These types ignore transparency, coverage and edge2. A null edge counts as inside
    // everywhere, and a weight other than 0 leaves the pixel unchanged.
    const auto *values = static_cast<const uint32_t *>(row.values);
    for (int i = 0; i < row.count; ++i) {
        const uint32_t v = values[i];
        if (v == 0xFFFFFFFFu || (row.edge && row.edge[i] != 0))
            continue;
        const int x = row.left + i;
        if constexpr (Type == 1) {
            // The leftmost pixel is the top bit: x 10 is bit 0x20 of byte 1.
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            row.out[x >> 3] = (v & 0xff) ? row.out[x >> 3] | bit : row.out[x >> 3] & ~bit;
        } else if constexpr (Type == 2) {
            uint8_t &byte = row.out[x >> 1];
            // Even pixels take the high nibble and odd ones the low, and the neighbour's nibble is
            // kept.
            byte = (x & 1) ? (byte & 0xf0) | (v & 0x0f) : (byte & 0x0f) | ((v & 0x0f) << 4);
        } else {
            row.out[x] = static_cast<uint8_t>(v);
        }
    }
}

// The order must match the index built in ChooseBlendRoutine, where V counts 8, R 4, F 2 and
// Direct 1. Replace with one edge is index 10, Blend<Type, 1, 0, 1, 0>.
template <int Type> constexpr std::array<BlendRoutine, 16> Routines() {
    return {
        Blend<Type, 0, 0, 0, 0>, Blend<Type, 0, 0, 0, 1>, Blend<Type, 0, 0, 1, 0>, Blend<Type, 0, 0, 1, 1>,
        Blend<Type, 0, 1, 0, 0>, Blend<Type, 0, 1, 0, 1>, Blend<Type, 0, 1, 1, 0>, Blend<Type, 0, 1, 1, 1>,
        Blend<Type, 1, 0, 0, 0>, Blend<Type, 1, 0, 0, 1>, Blend<Type, 1, 0, 1, 0>, Blend<Type, 1, 0, 1, 1>,
        Blend<Type, 1, 1, 0, 0>, Blend<Type, 1, 1, 0, 1>, Blend<Type, 1, 1, 1, 0>, Blend<Type, 1, 1, 1, 1>};
}

constexpr auto kGrey = Routines<8>();
constexpr auto kRgb = Routines<16>();
constexpr auto kGrey16 = Routines<32>();
constexpr auto kRgb48 = Routines<64>();

} // namespace

// For types 1, 2 and 4 the four flags make no difference.
BlendRoutine ChooseBlendRoutine(int type, bool replace, bool noCoverage, bool oneEdge, bool direct) {
    const int index = (replace ? 8 : 0) | (noCoverage ? 4 : 0) | (oneEdge ? 2 : 0) | (direct ? 1 : 0);
    switch (type) {
    case 1:
        return Plain<1>;
    case 2:
        return Plain<2>;
    case 4:
        return Plain<4>;
    case 8:
        return kGrey[index];
    case 16:
        return kRgb[index];
    case 32:
        return kGrey16[index];
    case 64:
        return kRgb48[index];
    default:
        return nullptr;
    }
}

} // namespace kvapi::exec
