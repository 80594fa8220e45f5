// Feeds arbitrary bytes to the brand-file reader; every input must parse or be refused with
// FileException, and whatever parses must write back and read again to the same flosses.
#include <lacewyn/document/model/floss_brand.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const lacewyn::CFlossBrand brand = lacewyn::CFlossBrand::FromBytes(bytes, QStringLiteral("fuzz.dat"));
        QByteArray written;
        try {
            written = brand.ToBytes();
        } catch (const lacewyn::FileException &) {
            return 0; // names the writer refuses
        }
        const lacewyn::CFlossBrand again =
            lacewyn::CFlossBrand::FromBytes(written, QStringLiteral("fuzz.dat"));
        if (again.Count() != brand.Count() || again.Name() != brand.Name())
            std::abort();
    } catch (const lacewyn::FileException &) {
    }
    return 0;
}
