#include "packbits_block.h"

#include "failure.h"

#include <algorithm>
#include <cstring>

namespace rdtif {

void unpackBitsBlock(std::span<const uint8_t> in, std::span<uint8_t> out) {
    size_t i = 0, o = 0;
    while (o < out.size()) {
        if (i >= in.size())
            fail(kPackBitsError);
        const uint8_t header = in[i++];
        if (header == 128)
            continue;
        if (header < 128) {
            const size_t n = header + 1u;
            if (n > in.size() - i)
                fail(kPackBitsError);
            const size_t take = std::min(n, out.size() - o);
            std::memcpy(out.data() + o, in.data() + i, take);
            i += n;
            o += take;
        } else {
            if (i >= in.size())
                fail(kPackBitsError);
            const size_t take = std::min<size_t>(257u - header, out.size() - o);
            std::memset(out.data() + o, in[i++], take);
            o += take;
        }
    }
}

} // namespace rdtif
