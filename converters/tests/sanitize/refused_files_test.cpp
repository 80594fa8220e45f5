// Files that end early, are damaged or declare pictures too large to hold are refused with a
// message, never answered with made-up rows.
#include "converter_fixtures.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <zlib.h>

#include <dlfcn.h>
#include <sys/resource.h>

namespace converters::test {
namespace {

// A file that cannot be opened gives an empty array. Callers catch that with their size check or
// because indexOf then returns -1.
QByteArray ReadAll(const std::string &path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT macros need a void function, and a failure here returns from this helper only, not from
// the test that called it.
void WriteAll(const std::string &path, const QByteArray &bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Most significant byte first, as PNG stores its numbers: 9 becomes 00 00 00 09.
void AppendBigEndian(QByteArray &to, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        to.append(char((value >> shift) & 0xFF));
}

// A PNG chunk with its length and checksum.
QByteArray PngChunk(const char *type, const QByteArray &data) {
    QByteArray chunk;
    AppendBigEndian(chunk, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so the two are joined before
    // crc32 runs. An empty chunk such as IEND still gets its length of 0 and a checksum.
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    AppendBigEndian(chunk,
                    uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
    return chunk;
}

class RefusedFiles : public LibraryConverterTest {
protected:
    void SetUp() override {
        LibraryConverterTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the convert
        // command below would run even when the tools are not installed.
        if (IsSkipped())
            return;
        ASSERT_EQ(RunShell("convert -size 64x48 -seed 5 plasma:fractal -depth 8 " + dir + "/source.ppm"), "");
    }
    // Returns the path of the new file. The command must contain both PPM and FILE, and a failed
    // command is recorded with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::string Make(const std::string &name, const std::string &command) {
        std::string line = command;
        line.replace(line.find("PPM"), 3, dir + "/source.ppm");
        line.replace(line.find("FILE"), 4, dir + "/" + name);
        EXPECT_EQ(RunShell(line), "") << name;
        return dir + "/" + name;
    }
};

TEST_F(RefusedFiles, EveryCutOfAFileIsRefusedAsEndingEarly) {
    struct CutCase {
        const char *file;
        const char *make;
    } cases[] = {
        {"baseline.jpg", "cjpeg PPM > FILE"},
        {"progressive.jpg", "cjpeg -progressive PPM > FILE"},
        {"plain.png", "convert PPM PNG24:FILE"},
        {"interlaced.png", "convert PPM -interlace PNG PNG24:FILE"},
    };
    for (const CutCase &c : cases) {
        const QByteArray whole = ReadAll(Make(c.file, c.make));
        // Above 100 bytes a third of the file is at least 33, so the 12-byte cut stays the
        // shortest one.
        ASSERT_GT(whole.size(), 100) << c.file;
        // The whole file has to read first, so that the refusals below can only come from the cut.
        ASSERT_EQ(ReadThroughImgxio(dir + "/" + c.file, kImExp24Bit).result, 1) << c.file;
        const std::string cut = dir + "/cut_" + c.file;
        // Cuts in the header, the picture data and at the very end (the end marker missing).
        for (qsizetype length : {qsizetype(12), whole.size() / 3, whole.size() / 2, whole.size() - 2}) {
            // Twelve bytes hold a PNG's signature and the first chunk's length, or a JPEG's start
            // marker and part of its JFIF segment. Dropping the last two bytes removes a JPEG's
            // end marker, or half of the checksum of a PNG's IEND chunk.
            WriteAll(cut, whole.left(length));
            const ImgxioRead read = ReadThroughImgxio(cut, kImExp24Bit);
            EXPECT_EQ(read.result, 0) << c.file << " cut at " << length;
            ASSERT_EQ(read.reports.size(), 1u) << c.file << " cut at " << length;
            EXPECT_EQ(read.reports[0].code, kConvEndOfFile) << c.file << " cut at " << length;
            EXPECT_EQ(read.reports[0].text, "Unexpected end of file ") << c.file;
        }
    }
}

TEST_F(RefusedFiles, DamagedFilesAreRefusedWithTheLibrarysReason) {
    QByteArray png = ReadAll(Make("damaged.png", "convert PPM PNG24:FILE"));
    const qsizetype idat = png.indexOf("IDAT");
    ASSERT_GT(idat, 0);
    // The chunk's data starts 4 bytes after the type's position, so this changes data byte 16,
    // inside the compressed stream. XOR with a nonzero value is sure to alter the byte, and the
    // length stays as it was.
    png[idat + 20] = char(png[idat + 20] ^ 0x55);
    WriteAll(dir + "/damaged.png", png);

    QByteArray jpeg = ReadAll(Make("damaged.jpg", "cjpeg PPM > FILE"));
    // FF C0 marks a baseline frame header. From the marker, the length is at +2, the precision at
    // +4, the height at +5 and the width at +7.
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    jpeg[frame + 4] = 3; // a sample precision libjpeg does not decode
    WriteAll(dir + "/damaged.jpg", jpeg);

    struct DamageCase {
        const char *file;
        const char *text;
    } cases[] = {
        {"damaged.png", "Cannot decode PNG file : IDAT: "}, // then zlib's words
        {"damaged.jpg", "Cannot decode JPEG file : Unsupported JPEG data precision 3"},
    };
    for (const DamageCase &c : cases) {
        const ImgxioRead read = ReadThroughImgxio(dir + "/" + c.file, kImExp24Bit);
        EXPECT_EQ(read.result, 0) << c.file;
        ASSERT_EQ(read.reports.size(), 1u) << c.file;
        EXPECT_EQ(read.reports[0].code, 16) << c.file;
        // Only the start is compared, since the rest of the PNG message is worded by zlib.
        EXPECT_TRUE(read.reports[0].text.starts_with(c.text)) << read.reports[0].text;
        EXPECT_TRUE(read.sink.rows.empty()) << c.file;
    }
}

TEST_F(RefusedFiles, HugeDeclaredPicturesAreRefusedBeforeAnythingIsAllocated) {
    QByteArray header;
    // 65535 x 65535 pixels of 3 bytes come to about 12.9 GB. The header is well formed with a
    // correct checksum, so its size is the reason for refusal; the zero bytes in IDAT are no zlib
    // stream and would give another error if decoding began.
    AppendBigEndian(header, 65535);
    AppendBigEndian(header, 65535);
    // The explicit length matters: without it append would stop at the first zero byte and add two
    // bytes instead of five.
    header.append("\x08\x02\x00\x00\x00", 5); // 8-bit colour
    WriteAll(dir + "/huge.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
                                    PngChunk("IDAT", QByteArray(16, '\0')) + PngChunk("IEND", {}));

    QByteArray jpeg = ReadAll(Make("huge.jpg", "cjpeg PPM > FILE"));
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    for (int k : {5, 7}) { // height, then width: 65500, the most a JPEG may declare
        jpeg[frame + k] = char(0xFF);
        jpeg[frame + k + 1] = char(0xDC);
    }
    WriteAll(dir + "/huge.jpg", jpeg);

    for (const char *file : {"huge.png", "huge.jpg"}) {
        const ImgxioRead read = ReadThroughImgxio(dir + "/" + file, kImExp24Bit);
        EXPECT_EQ(read.result, 0) << file;
        ASSERT_EQ(read.reports.size(), 1u) << file;
        EXPECT_EQ(read.reports[0].code, kConvTooBig) << file;
        // Not even the picture's size may reach the sink, which is stricter than finding no rows.
        EXPECT_TRUE(read.sink.calls.empty()) << file;
    }
}

// libpng clears a buffer of the length a chunk claims before reading it: a text chunk claiming
// 2 GB in a file of a hundred bytes took gigabytes of memory and many seconds to refuse.
TEST_F(RefusedFiles, AChunkClaimingGigabytesIsRefusedWithoutTakingThem) {
    QByteArray header;
    AppendBigEndian(header, 9);
    AppendBigEndian(header, 7);
    header.append("\x08\x02\x00\x00\x00", 5);
    QByteArray text;
    // PngChunk would write the true length, so this chunk is put together by hand: it claims
    // 2,147,483,392 bytes, and 45 follow before the file ends.
    AppendBigEndian(text, 0x7FFFFF00);
    text += QByteArray("tEXtdate:", 9) + QByteArray(40, 'x');
    WriteAll(dir + "/claims.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + text);

    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const ImgxioRead read = ReadThroughImgxio(dir + "/claims.png", kImExp24Bit);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.reports.size(), 1u);
    EXPECT_TRUE(read.sink.rows.empty());
    // ru_maxrss is the process's peak in kilobytes and never falls, so the difference is growth
    // beyond the earlier peak. The limit is 256 MB, far below the 2 GB claimed.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes taken at the peak";
}

// This calls the modules' exported function directly and needs no picture, so it is a plain TEST
// that runs without the image tools.
TEST(ConverterTexts, LongFileTitlesStillFitTheTextRoom) {
    for (const char *module : {"cvjpg.so", "cvpng.so"}) {
        void *library = ::dlopen((imgxio::test::BinDir() + "/" + module).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(library) << module;
        auto text = reinterpret_cast<ConvGetErrorStringFn>(::dlsym(library, "ConvGetErrorString"));
        ASSERT_TRUE(text) << module;
        const std::string title(259, 'a');
        char room[kConvErrorTextSize + 8];
        // The filler differs from the title's letter, so a title copied too far would show in the
        // 8 spare bytes.
        std::memset(room, 'x', sizeof room);
        const int length = text(16, title.c_str(), "", room);
        // The message is cut to fill the room exactly: the returned length leaves out the
        // terminator, which takes the last place, and the byte after it keeps its filler.
        EXPECT_EQ(length, kConvErrorTextSize - 1) << module;
        EXPECT_EQ(room[kConvErrorTextSize - 1], '\0') << module;
        EXPECT_EQ(room[kConvErrorTextSize], 'x') << module;
        ::dlclose(library);
    }
}

} // namespace
} // namespace converters::test
