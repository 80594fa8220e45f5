// "VXBRWS.TMP" sits in a folder other programs write to: any bytes load into a map or nothing,
// and what loads stores again.
#include "../../imgxio/src/thumb_database.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const imgxio::ThumbDatabase::Map entries = imgxio::ThumbDatabase::Load(in);
    QByteArray stored;
    QBuffer out(&stored);
    out.open(QIODevice::WriteOnly);
    imgxio::ThumbDatabase::Store(out, entries);
    return 0;
}
