#pragma once
// Archives in memory for the record tests.
#include <platform/archive/archive.h>

#include <QBuffer>
#include <QByteArray>

#include <functional>

namespace lacewyn::testing_support {

inline QByteArray Store(const std::function<void(Archive &)> &write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive archive(buffer, Archive::Store);
    write(archive);
    return bytes;
}

// Runs read over the bytes and answers whether it consumed them all.
inline bool Load(const QByteArray &bytes, const std::function<void(Archive &)> &read) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive archive(buffer, Archive::Load);
    read(archive);
    return archive.BytesLeft() == 0;
}

inline QByteArray Hex(const char *text) {
    return QByteArray::fromHex(text);
}

} // namespace lacewyn::testing_support
