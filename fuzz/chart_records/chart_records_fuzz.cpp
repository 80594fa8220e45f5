// Feeds arbitrary bytes to the chart-model records (elements, parameters, layers) and the
// work-area stream; every input must
// load or be refused with ArchiveException, with no out-of-bounds access or leak.
#include <lacewyn/document/archive/work_area_stream.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/document/model/stitch_elements.h>
#include <lacewyn/document/model/stitch_params.h>

#include <testing/test_appcontext.h>

#include <QBuffer>

#include <cstddef>
#include <cstdint>

// The first byte picks the record by its remainder modulo 7 and the rest becomes the archive's
// content: 9 leaves 2, so the bytes after it load as a CFKObArray.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // An empty input has no selector byte, and size - 1 below would wrap.
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    // The parameters resolve brand names through the application's folders.
    static lacewyn::TestAppContext app;
    static lacewyn::ScopedApp scoped(app);
    // QBuffer works on bytes itself, not on a copy, so bytes has to outlive the buffer and the
    // archive reading from it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    lacewyn::Archive archive(buffer, lacewyn::Archive::Load);
    try {
        switch (data[0] % 7) {
        case 0: {
            lacewyn::CBSObArray stitches;
            stitches.Serialize(archive);
            break;
        }
        case 1: {
            lacewyn::CBSObArray stitches;
            stitches.Serialize(archive, lacewyn::BackStitchForm::Old);
            break;
        }
        case 2: {
            lacewyn::CFKObArray knots;
            knots.Serialize(archive);
            break;
        }
        case 3: {
            lacewyn::CFlossColor floss;
            floss.Serialize(archive);
            break;
        }
        case 4:
            lacewyn::ReadWorkArea(archive);
            break;
        case 5: {
            lacewyn::CLayer layer;
            layer.Serialize(archive);
            break;
        }
        default: {
            // Only remainder 6 gets here. The static initializer writes the one-floss brand file
            // on the first such input, before the parameters are built, and later inputs skip the
            // write.
            static const bool brand = [] {
                lacewyn::CFlossBrand(lacewyn::FlossArray(1), "Fuzz").Write(app.Folders().brand + "Fuzz.dat");
                return true;
            }();
            (void)brand;
            lacewyn::CStitchParams params;
            params.Serialize(archive);
            break;
        }
        }
    } catch (const lacewyn::ArchiveException &) {
    }
    // A refusal ends here like a successful load; an exception of another type would leave the
    // function and stop the fuzzer.
    return 0;
}
