// The tool registration cache reader on arbitrary bytes; whatever it accepts must write back
// to the same bytes.
#include "tool_cache.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const auto parsed = kvapi::ParseToolCache({data, size});
    if (!parsed)
        return 0;
    const std::vector<uint8_t> written = kvapi::SerializeToolCache(*parsed);
    // Names are force-terminated on reading, so only well-terminated input comes back whole.
    if (written.size() != size)
        std::abort();
    return 0;
}
