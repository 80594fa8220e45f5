/*
 * Tells whether JPEG data reaches its end marker by walking the segments, without decoding the
 * picture. Input that is not a JPEG, or a file that cannot be opened, counts as complete in the
 * full check. The check of the last two bytes is a cheaper test and answers false for such files.
 */
#include <lacewyn/input/jpeg_completeness.h>

#include <QFile>

namespace lacewyn::input {

namespace {

constexpr uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA;

// These markers have no length field after them, so the walk must not try to skip a segment.
bool IsStandalone(uint8_t marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == kSoi;
}

} // namespace

bool JpegDataComplete(std::span<const uint8_t> data) {
    if (data.size() < 2 || data[0] != 0xFF || data[1] != kSoi)
        return true;
    size_t at = 2;
    bool inScan = false;
    while (at < data.size()) {
        if (data[at] != 0xFF) {
            if (!inScan)
                return false; // neither a marker nor entropy-coded data: damaged
            ++at;
            continue;
        }
        size_t next = at + 1;
        while (next < data.size() && data[next] == 0xFF) // fill bytes
            ++next;
        if (next >= data.size())
            return false;
        const uint8_t marker = data[next];
        at = next + 1;
        // An end marker inside a segment, such as that of an embedded thumbnail, is not seen here
        // because segments are skipped by length. Bytes after the end marker are ignored.
        if (marker == kEoi)
            return true;
        if (marker == 0x00 || IsStandalone(marker))
            continue; // stuffed byte or restart marker inside a scan
        if (at + 2 > data.size())
            return false;
        // The length counts its own two bytes: 00 10 moves on by 16, and anything below 2 is
        // invalid.
        const size_t length = (size_t{data[at]} << 8) | data[at + 1];
        if (length < 2 || length > data.size() - at)
            return false;
        at += length;
        // Bytes other than 0xFF are allowed only after a scan header; the next marker segment of
        // another kind ends that state.
        inScan = marker == kSos;
    }
    return false;
}

bool JpegFileComplete(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    char signature[2] = {};
    if (file.read(signature, 2) != 2 || static_cast<uint8_t>(signature[0]) != 0xFF ||
        static_cast<uint8_t>(signature[1]) != kSoi)
        return true;
    // The signature check moved the position, and readAll below must start at the first byte if
    // mapping fails.
    file.seek(0);
    const uchar *mapped = file.map(0, file.size());
    if (mapped)
        return JpegDataComplete({mapped, static_cast<size_t>(file.size())});
    const QByteArray bytes = file.readAll();
    return JpegDataComplete(
        {reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<size_t>(bytes.size())});
}

bool JpegFileEndsWithEndMarker(const QString &path) {
    QFile file(path);
    char last[2] = {};
    return file.open(QIODevice::ReadOnly) && file.size() >= 4 && file.seek(file.size() - 2) &&
           file.read(last, 2) == 2 && static_cast<uint8_t>(last[0]) == 0xFF &&
           static_cast<uint8_t>(last[1]) == kEoi;
}

} // namespace lacewyn::input
