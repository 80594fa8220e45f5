/*
 * Builds EXIF test files byte by byte and runs outside programs for comparison. BuildTiff turns
 * lists of entries into directories, with DataOf producing each value and its count and Number
 * writing integers in the chosen byte order. It works out the directory sizes first, so offsets
 * are known before any bytes are written. JpegWithExif then wraps the TIFF data in a segment and
 * splices it into a one-colour JPEG.
 */
#include "exif_fixtures.h"

#include <lacewyn/input/exif/exif_reader.h>
#include <lacewyn/input/exif/exif_writer.h>

#include "lacewyn_test_paths.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace exiftest {

Entry Ascii(std::uint16_t tag, const char *text) {
    // The closing zero is part of the value, so "Acme" has a count of 5.
    return {tag, 2, {}, QByteArray(text) + QByteArray(1, '\0')};
}
Entry Short(std::uint16_t tag, std::uint32_t value) {
    return {tag, 3, {value}, {}};
}
Entry Long(std::uint16_t tag, std::uint32_t value) {
    return {tag, 4, {value}, {}};
}
Entry Rational(std::uint16_t tag, std::vector<std::uint32_t> pairs) {
    return {tag, 5, std::move(pairs), {}};
}
Entry SRational(std::uint16_t tag, std::vector<std::uint32_t> pairs) {
    // Signed parts are passed as their 32-bit two's complement pattern, so -2 goes in as
    // 0xFFFFFFFE.
    return {tag, 10, std::move(pairs), {}};
}
Entry Undefined(std::uint16_t tag, const QByteArray &bytes) {
    return {tag, 7, {}, bytes};
}

namespace {

QByteArray Number(std::uint32_t value, int size, bool bigEndian) {
    QByteArray bytes(size, '\0');
    auto *data = reinterpret_cast<std::uint8_t *>(bytes.data());
    if (size == 2)
        ExifPut16(data, static_cast<std::uint16_t>(value), bigEndian);
    else
        ExifPut32(data, value, bigEndian);
    return bytes;
}

// The count is in elements, not bytes: one per SHORT or LONG, one per pair for rationals, and one
// per byte for the remaining types. Two SHORTs give 4 bytes and a count of 2.
QByteArray DataOf(const Entry &entry, bool bigEndian, std::uint32_t *count) {
    if (entry.type == 3 || entry.type == 4) {
        QByteArray data;
        for (std::uint32_t n : entry.numbers)
            data += Number(n, entry.type == 3 ? 2 : 4, bigEndian);
        *count = static_cast<std::uint32_t>(entry.numbers.size());
        return data;
    }
    if (entry.type == 5 || entry.type == 10) {
        QByteArray data;
        for (std::uint32_t n : entry.numbers)
            data += Number(n, 4, bigEndian);
        *count = static_cast<std::uint32_t>(entry.numbers.size() / 2);
        return data;
    }
    *count = static_cast<std::uint32_t>(entry.bytes.size());
    return entry.bytes;
}

} // namespace

QByteArray BuildTiff(bool bigEndian, const Layout &layout) {
    // Copied because pointer entries are appended below, while the caller's layout is const.
    std::vector<Entry> ifd0 = layout.ifd0, ifd1 = layout.ifd1;
    // Pointers and thumbnail entries get their values once the layout is known.
    if (!layout.exif.empty())
        ifd0.push_back(Long(34665, 0));
    if (!layout.gps.empty())
        ifd0.push_back(Long(34853, 0));
    if (!layout.thumbnail.isEmpty()) {
        ifd1.push_back(Long(513, 0));
        // The length is known already; only the offset in 513 has to wait.
        ifd1.push_back(Long(514, static_cast<std::uint32_t>(layout.thumbnail.size())));
    }
    // The order is fixed: the code below uses index 1 for EXIF, 2 for GPS and 3 for IFD1.
    const std::vector<const std::vector<Entry> *> directories = {&ifd0, &layout.exif, &layout.gps, &ifd1};
    std::vector<std::uint32_t> offsets;
    // The header takes 8 bytes: the byte order mark, the number 42 and the offset of IFD0.
    std::uint32_t position = 8;
    // IFD0 is always there, the others only with entries.
    const auto present = [&](size_t d) { return d == 0 || !directories[d]->empty(); };
    for (size_t d = 0; d < directories.size(); ++d) {
        // A directory needs 2 bytes for its count, 12 per entry and 4 for the link to the next, so
        // three entries take 42 bytes. An absent directory gets offset 0 and no space.
        offsets.push_back(present(d) ? position : 0);
        if (present(d))
            position += 2 + 12 * static_cast<std::uint32_t>(directories[d]->size()) + 4;
    }
    QByteArray tiff(bigEndian ? "MM" : "II");
    tiff += Number(42, 2, bigEndian) + Number(8, 4, bigEndian);
    QByteArray data;
    // Outside values start right after the last directory. The header and directory sizes are
    // even, so this start is even too.
    const std::uint32_t dataStart = position;
    for (size_t d = 0; d < directories.size(); ++d) {
        const auto &directory = *directories[d];
        if (!present(d))
            continue;
        tiff += Number(static_cast<std::uint32_t>(directory.size()), 2, bigEndian);
        for (const Entry &entry : directory) {
            std::uint32_t count = 0;
            QByteArray value = DataOf(entry, bigEndian, &count);
            // Replaces the placeholder zero. Both are one LONG, so the count stays 1 and the value
            // still fits in the entry.
            if (entry.tag == 34665 && d == 0)
                value = Number(offsets[1], 4, bigEndian);
            if (entry.tag == 34853 && d == 0)
                value = Number(offsets[2], 4, bigEndian);
            if (entry.tag == 513 && d == 3 && !layout.thumbnail.isEmpty()) {
                // The offset is taken before the thumbnail is appended, so it points at the first
                // thumbnail byte.
                value = Number(dataStart + static_cast<std::uint32_t>(data.size()), 4, bigEndian);
                data += layout.thumbnail;
                // Padding keeps the next value on an even offset, as TIFF requires.
                if (data.size() % 2)
                    data += '\0';
            }
            tiff += Number(entry.tag, 2, bigEndian) + Number(entry.type, 2, bigEndian) +
                    Number(count, 4, bigEndian);
            // Values of up to 4 bytes sit in the entry itself, filled up with zeros on the right
            // in both byte orders. "S" with its zero takes 2 bytes and stays here; "Acme" takes 5
            // and goes to the data area.
            if (value.size() <= 4) {
                tiff += value + QByteArray(4 - value.size(), '\0');
            } else {
                tiff += Number(dataStart + static_cast<std::uint32_t>(data.size()), 4, bigEndian);
                data += value;
                if (data.size() % 2)
                    data += '\0';
            }
        }
        // Only IFD0 links onward, to IFD1. If that is absent its offset is 0, which ends the
        // chain.
        tiff += Number(d == 0 ? offsets[3] : 0, 4, bigEndian);
    }
    return tiff + data;
}

QByteArray SolidJpeg(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return EncodeJpegRows(width, height, 90, [&](int, std::uint8_t *rgb) {
        for (int x = 0; x < width; ++x) {
            rgb[3 * x] = red;
            rgb[3 * x + 1] = green;
            rgb[3 * x + 2] = blue;
        }
        // Returning true tells the encoder to continue with the next row.
        return true;
    });
}

QByteArray JpegWithExif(const QByteArray &tiff, int width, int height) {
    return SpliceExifBlock(SolidJpeg(width, height, 200, 100, 50), MakeExifSegment(tiff));
}

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray RunTool(const QString &program, const QStringList &args, int *exitCode) {
    QProcess process;
    process.start(program, args);
    // A failed start, a run longer than 60 seconds or a crash gives a null array.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    // A caller that passes exitCode judges the code itself and still gets the output; without it,
    // a nonzero code counts as failure.
    if (exitCode)
        *exitCode = process.exitCode();
    if (!exitCode && process.exitCode() != 0)
        return {};
    QByteArray out = process.readAllStandardOutput();
    // A program that succeeds silently returns an empty but non-null array, so isNull() tells it
    // from a failure.
    return out.isNull() ? QByteArray("") : out;
}

bool HaveTools(const QStringList &programs) {
    for (const QString &program : programs)
        if (QStandardPaths::findExecutable(program).isEmpty())
            return false;
    return true;
}

QString ExifdumpPath() {
    return QStringLiteral(LACEWYN_BIN_DIR "/exifdump");
}

} // namespace exiftest
