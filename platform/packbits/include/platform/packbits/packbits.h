#pragma once
// PackBits: a count byte c below 128 copies c + 1 literal bytes, above 128 repeats the next byte
// 257 - c times, 128 is skipped. Both directions work on spans and never step outside them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

struct PackBitsDecoded {
    size_t read = 0;        // source bytes used
    size_t written = 0;     // destination bytes filled
    bool truncated = false; // the source ended before the destination was full, or inside a run
};

// Decodes until the destination is full; a run reaching past its end is cut there.
inline PackBitsDecoded PackBitsDecode(std::span<const uint8_t> in, std::span<uint8_t> out) {
    PackBitsDecoded result;
    size_t &i = result.read, &o = result.written;
    while (o < out.size()) {
        if (i >= in.size()) {
            result.truncated = true;
            break;
        }
        const uint8_t count = in[i++];
        if (count == 128)
            continue;
        if (count < 128) {
            const size_t n = count + 1u;
            const size_t available = in.size() - i;
            const size_t take = std::min({n, available, out.size() - o});
            for (size_t k = 0; k < take; ++k)
                out[o + k] = in[i + k];
            o += take;
            if (n > available) {
                i = in.size();
                result.truncated = true;
                break;
            }
            i += n;
        } else {
            if (i >= in.size()) {
                result.truncated = true;
                break;
            }
            const uint8_t value = in[i++];
            const size_t take = std::min<size_t>(257u - count, out.size() - o);
            for (size_t k = 0; k < take; ++k)
                out[o + k] = value;
            o += take;
        }
    }
    return result;
}

// The most bytes PackBitsEncode writes for n source bytes: each literal group costs one count
// byte, and literal groups are at most one more than the runs (two bytes each) between them,
// plus one for every 128 literal bytes.
constexpr size_t PackBitsMaxEncodedSize(size_t n) {
    return n + n / 2 + 2;
}

// Runs of 2..128 equal bytes become (257 - length, byte); literal groups of up to 128 bytes end
// where two equal bytes follow. Answers the bytes written, or 0 when the destination is too small.
inline size_t PackBitsEncode(std::span<const uint8_t> in, std::span<uint8_t> out) {
    size_t i = 0, o = 0;
    const size_t n = in.size();
    auto put = [&](uint8_t byte) {
        if (o >= out.size())
            return false;
        out[o++] = byte;
        return true;
    };
    while (i < n) {
        if (i + 1 < n && in[i] == in[i + 1]) {
            size_t run = 2;
            while (i + run < n && run < 128 && in[i + run] == in[i])
                ++run;
            if (!put(static_cast<uint8_t>(257 - run)) || !put(in[i]))
                return 0;
            i += run;
            continue;
        }
        size_t length = 1;
        while (i + length < n && length < 128 &&
               !(i + length + 1 < n && in[i + length] == in[i + length + 1]))
            ++length;
        if (!put(static_cast<uint8_t>(length - 1)))
            return 0;
        for (size_t k = 0; k < length; ++k)
            if (!put(in[i + k]))
                return 0;
        i += length;
    }
    return o;
}

} // namespace platform
