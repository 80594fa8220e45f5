// Feeds arbitrary bytes to the palette reader as the floss colours dialog loads a palette: into
// a copy of the parameters, so a refused file leaves the list in use untouched. Every input must
// load or be refused with ArchiveException, and a loaded list never holds more than 256 flosses.
#include <lacewyn/document/model/stitch_params.h>
#include <platform/archive/archive.h>

#include <testing/test_appcontext.h>

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static lacewyn::TestAppContext app;
    static lacewyn::ScopedApp scoped(app);
    static const lacewyn::CStitchParams inUse(lacewyn::BrandSearch::Optional);
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    lacewyn::Archive archive(buffer, lacewyn::Archive::Load);
    lacewyn::CStitchParams loaded(inUse);
    try {
        loaded.SerializeColors(archive);
        if (loaded.FlossCount() > 256)
            std::abort();
    } catch (const lacewyn::ArchiveException &) {
    }
    return 0;
}
