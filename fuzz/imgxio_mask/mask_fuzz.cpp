// Extension masks come from converters and file names from the user: match every mask of the
// input (one a line after the first) against the file name on its first line, in both widths.
#include "../../imgxio/src/reader_choice.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    size_t start = text.find('\n');
    const std::string name = text.substr(0, start);
    const std::wstring wide(name.begin(), name.end());
    while (start != std::string::npos) {
        const size_t end = text.find('\n', start + 1);
        const std::string mask = text.substr(start + 1, end == std::string::npos ? end : end - start - 1);
        imgxio::ExtensionMatches(name, mask.c_str());
        imgxio::ExtensionMatches(wide, mask.c_str());
        start = end;
    }
    return 0;
}
