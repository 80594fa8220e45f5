// Reads arbitrary data as the library's thumbnail cache, as a grid reads the cache file, and
// draws every item read, since drawing is where a bad header would read past the buffer.
#include <lacewyn/input/library/thumbnail_cache.h>

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // A copy the items' pictures can share, as they share the bytes read from the cache file.
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    lacewyn::ThumbnailCache cache;
    const lacewyn::CacheReadResult read = cache.Read(bytes);
    QImage canvas(lacewyn::kLibraryThumbWidth, lacewyn::kLibraryThumbHeight, QImage::Format_RGB32);
    QPainter painter(&canvas);
    for (const auto &[path, item] : cache.AllItems())
        item->DrawPicture(painter, canvas.rect());
    return read.complete ? 0 : -1;
}
