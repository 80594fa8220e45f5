// Feeds arbitrary bytes to the project reader (every form, the clipboard blob among them) and to
// the work-area stream; every input must load or be refused with ProjectReadError or
// ArchiveException, with no out-of-bounds access or leak. A refused input answers -1, which the
// replay runner expects of the seeds in corpus/corrupt.
#include <lacewyn/document/archive/work_area_stream.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>

#include <testing/test_appcontext.h>

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static lacewyn::TestAppContext app;
    static lacewyn::ScopedApp scoped(app);
    if (size < 1)
        return 0;
    // The first byte chooses the reader, the rest is its input.
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        if (data[0] % 2 == 0) {
            lacewyn::LoadDetachedProject(buffer, QStringLiteral("fuzz.cse"));
        } else {
            lacewyn::Archive archive(buffer, lacewyn::Archive::Load);
            lacewyn::ReadWorkArea(archive);
        }
    } catch (const lacewyn::ProjectReadError &) {
        return -1;
    } catch (const lacewyn::ArchiveException &) {
        return -1;
    }
    return 0;
}
