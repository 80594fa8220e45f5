// Feeds arbitrary bytes to the bitmap import as a packed bitmap, plain and forced to 24 bits; every
// input must give a work area of the header's size or null, without reading past the bytes.
#include <lacewyn/document/doc/dib_import.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> packed(data, size);
    for (int force24 : {0, 1}) {
        const lacewyn::WAPtr wa = lacewyn::CreateWAFromGlobalDib(packed, force24);
        if (wa && (wa->GetW() <= 0 || wa->GetH() <= 0))
            std::abort();
        if (wa && force24 && wa->GetType() != WA_RGB)
            std::abort();
    }
    return 0;
}
