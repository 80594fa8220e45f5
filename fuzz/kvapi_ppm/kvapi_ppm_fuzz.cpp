// kvtoolrun's P6 reader on arbitrary bytes; whatever it accepts writes back to a picture that
// reads as the same pixels.
#include "ppm_io.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string error;
    auto picture = kvapi::tools::ParsePpm({data, size}, &error);
    if (!picture)
        return 0;
    const std::vector<uint8_t> written = kvapi::tools::SerializePpm(*picture);
    auto again = kvapi::tools::ParsePpm(written, &error);
    if (!again || kvapi::tools::SerializePpm(*again) != written)
        std::abort();
    return 0;
}
