/*
 * Tests the PDF writer by building documents from JPEG pages and checking the resulting bytes,
 * sizes and refusals. A document is begun, given pages from memory, from a file or streamed
 * straight to the output, then ended to learn its total size, and finally written or copied.
 * Writing or copying gives up the document even when it fails, so the tests discard it themselves
 * just where neither was called. Results are compared with expected text, with each other and with
 * outside PDF tools.
 */
#include "support/test_support.h"

#include "lacewyn_test_paths.h"

#include <pdfwriter/pdf_writer.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <regex>
#include <vector>

using namespace render_test;

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

// Inches. At 72 points each they give 595.44 × 841.68, and the tests expect the fractions dropped:
// 595 × 841.
constexpr double kA4Width = 8.27, kA4Height = 11.69;

// A JPEG on disk with a copy of its bytes for comparison. The size and colour are kept beside it
// because the writer is told them by the caller.
struct JpegFile {
    std::filesystem::path path;
    std::string bytes;
    unsigned width, height;
    bool colour;
};

JpegFile MakeJpeg(const TempDir &dir, const std::string &name, int width, int height, bool colour) {
    JpegFile file{dir / name, Encode(SmoothPicture(width, height, colour ? 3 : 1)),
                  static_cast<unsigned>(width), static_cast<unsigned>(height), colour};
    WriteFile(file.path, file.bytes);
    return file;
}

// The writer gets the path and the length now but reads the file when the document is written, so
// the file must stay unchanged until then.
int AddFile(PdfDocument *doc, const JpegFile &f) {
    return PdfAddJpegFile(doc, f.width, f.height, static_cast<unsigned>(f.bytes.size()), f.path, f.colour);
}

// Writes the document to path; answers PdfWriteToFile's result.
int WriteTo(PdfDocument *doc, const std::filesystem::path &path) {
    // If the file cannot be opened, the null pointer goes on to PdfWriteToFile, which answers 1
    // for it and still frees the document.
    FilePtr file(std::fopen(path.c_str(), "wb"), std::fclose);
    return PdfWriteToFile(doc, file.get());
}

TEST(PdfWriter, EmptyDocumentMatchesTheHandWrittenFile) {
    TempDir dir;
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    ASSERT_NE(doc, nullptr);
    const std::string expected = ReadFile(std::filesystem::path(LACEWYN_TEST_DATA) / "empty.pdf");
    // The size is known before a byte is written, and it must agree with what the write then
    // produces.
    EXPECT_EQ(PdfEndDocument(doc), expected.size());
    ASSERT_EQ(WriteTo(doc, dir / "empty.pdf"), 0);
    EXPECT_EQ(ReadFile(dir / "empty.pdf"), expected);
    EXPECT_EQ(render_test::Run("qpdf --check " + Quote(dir / "empty.pdf") + " >/dev/null"), 0);
}

// Every cross-reference offset points at "N 0 obj" and startxref at the "xref" line.
void ExpectOffsetsHit(const std::string &pdf) {
    // Follows the same path as a PDF reader: from startxref at the end to the table, and from each
    // table entry to its object. A byte miscounted anywhere before an object shifts its offset and
    // shows up here.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pdf, m, std::regex("startxref\r\n([0-9]+)\r\n%%EOF\r\n$")));
    const std::size_t xref = std::stoul(m[1]);
    ASSERT_EQ(pdf.compare(xref, 6, "xref\r\n"), 0);
    // The match results point into the searched string, so the table is a named string that
    // outlives their use.
    const std::string table = pdf.substr(xref);
    ASSERT_TRUE(std::regex_search(table, m, std::regex("^xref\r\n0 ([0-9]+)\r\n")));
    const int count = std::stoi(m[1]);
    // The matched heading ends where entry 0 begins, so its length is the start of the entries.
    const std::size_t entries = static_cast<std::size_t>(m[0].length());
    // Object 0 is the head of the free list and has no body to point at.
    for (int object = 1; object < count; ++object) {
        // An entry is ten offset digits, then a space, five generation digits, a space, the letter
        // and the line end, 20 bytes in all. Object 3 is therefore found 60 bytes after the start
        // of the entries.
        const std::string entry = table.substr(entries + object * 20, 20);
        ASSERT_EQ(entry.substr(10), " 00000 n\r\n") << object;
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        const std::string header = std::to_string(object) + " 0 obj\r\n";
        EXPECT_EQ(pdf.compare(offset, header.size(), header), 0) << "object " << object;
    }
}

// Three page files (wide colour, tall grey, square colour) written at once into path; answers
// the size PdfEndDocument gave.
unsigned WriteThreePages(const std::vector<JpegFile> &pages, const std::filesystem::path &path) {
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    // EXPECT is used because a fatal ASSERT returns without a value, which a function with a
    // result does not allow.
    for (const JpegFile &page : pages)
        EXPECT_EQ(AddFile(doc, page), 0);
    const unsigned total = PdfEndDocument(doc);
    EXPECT_EQ(WriteTo(doc, path), 0);
    return total;
}

// The order matters: the three-page test looks for the grey 50 × 170 picture as the second page,
// under the name I1.
std::vector<JpegFile> ThreePages(const TempDir &dir) {
    return {MakeJpeg(dir, "a.jpg", 120, 80, true), MakeJpeg(dir, "b.jpg", 50, 170, false),
            MakeJpeg(dir, "c.jpg", 64, 64, true)};
}

TEST(PdfWriter, ThreePageFileIsValidWithA4Pages) {
    TempDir dir;
    const unsigned total = WriteThreePages(ThreePages(dir), dir / "three.pdf");
    const std::string pdf = ReadFile(dir / "three.pdf");
    EXPECT_EQ(pdf.size(), total);
    ExpectOffsetsHit(pdf);
    EXPECT_EQ(render_test::Run("qpdf --check " + Quote(dir / "three.pdf") + " >/dev/null"), 0);
    // The first grep needs exactly three pages. The second counts the page lines with the A4 size,
    // and the last accepts just the count 3, so one page of another size fails the whole command.
    EXPECT_EQ(render_test::Run("pdfinfo " + Quote(dir / "three.pdf") +
                               " | grep -Eq '^Pages: +3$' && pdfinfo -f 1 -l 3 " + Quote(dir / "three.pdf") +
                               " | grep -Ec '^Page +[123] size: +595 x 841 pts' | grep -q '^3$'"),
              0);
    EXPECT_NE(pdf.find("/ColorSpace/DeviceGray/Width 50/Height 170/Length "), std::string::npos);
    // Each page takes five objects. Page i, counted from 0, has its image at 5i + 2 and its page
    // object at 5i + 3, so the second page gives image 7 and page 8, and the third gives page 13.
    EXPECT_NE(pdf.find("/ProcSet[/PDF/ImageB]/XObject<</I1 7 0 R>>"), std::string::npos);
    EXPECT_NE(pdf.find("/Kids [3 0 R 8 0 R 13 0 R] /Count 3"), std::string::npos);
}

// The width and height are what the writer is told, not the size of the JPEG passed along with
// them.
struct FitCase {
    const char *name;
    unsigned width, height;
    const char *placement; // the content stream's two cm lines
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const FitCase &c, std::ostream *os) {
    *os << c.name;
}

class PdfFit : public testing::TestWithParam<FitCase> {};

// The picture is scaled until one side fills the page, and the rest is split evenly. Square: 595
// wide and 595 tall, with (841 - 595) / 2 = 123 below. Tall: 100 × 841 / 400 = 210.25, rounded up
// to 211, with (595 - 211) / 2 = 192 at the left. Huge: the height comes to far less than a point
// and is rounded up to 1, which keeps the picture from vanishing.
TEST_P(PdfFit, CentresAndKeepsTheAspect) {
    // One 8 × 8 JPEG serves every case, which works because the placement follows the arguments
    // and not the image data.
    const std::string jpeg = Encode(SmoothPicture(8, 8, 3));
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    ASSERT_EQ(PdfAddJpegMemory(doc, GetParam().width, GetParam().height, static_cast<unsigned>(jpeg.size()),
                               jpeg.data(), true),
              0);
    unsigned length = PdfEndDocument(doc);
    std::string pdf(length, '\0');
    ASSERT_EQ(PdfCopyToBuffer(doc, pdf.data(), &length), 0);
    // On a mismatch the start of the content stream is printed, so the actual placement can be
    // read from the failure.
    EXPECT_NE(pdf.find(GetParam().placement), std::string::npos) << pdf.substr(pdf.find("stream\r\nq"), 80);
}

// A4 is 595 x 841 points.
INSTANTIATE_TEST_SUITE_P(
    Pages, PdfFit,
    testing::Values(FitCase{"Square", 64, 64,
                            "q\r\n1 0 0 1 0.00 123.00 cm\r\n595.00 0 0 595.00 0 0 cm\r\n/I0 Do"},
                    FitCase{"SameAspect", 595, 841, "1 0 0 1 0.00 0.00 cm\r\n595.00 0 0 841.00 0 0 cm"},
                    FitCase{"Tall", 100, 400, "1 0 0 1 192.00 0.00 cm\r\n211.00 0 0 841.00 0 0 cm"},
                    FitCase{"Huge", 4000000000u, 1, "1 0 0 1 0.00 420.00 cm\r\n595.00 0 0 1.00 0 0 cm"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PdfWriter, Page257IsRefusedWithAMessage) {
    const std::string jpeg = Encode(SmoothPicture(8, 8, 1));
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    for (int page = 0; page < 256; ++page)
        ASSERT_EQ(PdfAddJpegMemory(doc, 8, 8, static_cast<unsigned>(jpeg.size()), jpeg.data(), false), 0)
            << page;
    // Capturing starts after the accepted pages, so the message must come from the refused one
    // alone.
    testing::internal::CaptureStdout();
    EXPECT_EQ(PdfAddJpegMemory(doc, 8, 8, static_cast<unsigned>(jpeg.size()), jpeg.data(), false), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Add JPEG into PDF Skipped. Reason: Reached Max Page Number (256) in single PDF.\n");
    TempDir dir;
    // The refusal leaves the document usable: it is ended, written and checked with its 256 pages.
    const unsigned total = PdfEndDocument(doc);
    ASSERT_EQ(WriteTo(doc, dir / "full.pdf"), 0);
    const std::string pdf = ReadFile(dir / "full.pdf");
    EXPECT_EQ(pdf.size(), total);
    ExpectOffsetsHit(pdf);
    // Five objects for each of 256 pages put the catalog at 5 × 256 + 2 = 1282. The size counts
    // object 0 as well, hence 1283.
    EXPECT_NE(pdf.find("/Root 1282 0 R /Size 1283"), std::string::npos);
}

// Each case sets one of the three numbers to zero and keeps the others valid, so the refusal can
// be traced to that number.
struct BadPage {
    const char *name;
    unsigned width, height, length;
};

void PrintTo(const BadPage &c, std::ostream *os) {
    *os << c.name;
}

class PdfBadPage : public testing::TestWithParam<BadPage> {};

// The fit divides by the size, and an empty image is no page.
TEST_P(PdfBadPage, IsRefused) {
    const std::string jpeg = Encode(SmoothPicture(8, 8, 3));
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    const BadPage &p = GetParam();
    EXPECT_EQ(PdfAddJpegMemory(doc, p.width, p.height, p.length, jpeg.data(), true), 1);
    // No page.jpg is created here; the zero must be refused at the time of adding, before any
    // write could miss the file.
    EXPECT_EQ(PdfAddJpegFile(doc, p.width, p.height, p.length, "page.jpg", true), 1);
    EXPECT_EQ(PdfEndDocument(doc), 251u) << "the document stays empty, as the hand-written file";
    PdfDiscardDocument(doc);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PdfBadPage,
                         testing::Values(BadPage{"ZeroWidth", 0, 8, 100}, BadPage{"ZeroHeight", 8, 0, 100},
                                         BadPage{"ZeroLength", 8, 8, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PdfWriter, NullArgumentsAnswerOne) {
    EXPECT_EQ(PdfAddJpegMemory(nullptr, 8, 8, 1, "x", true), 1);
    EXPECT_EQ(PdfAddJpegFile(nullptr, 8, 8, 1, "x.jpg", true), 1);
    // The answer is a size here, so failure is 0 and not the 1 of the other calls.
    EXPECT_EQ(PdfEndDocument(nullptr), 0u);
    EXPECT_EQ(PdfWriteToFile(nullptr, stdout), 1);
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    EXPECT_EQ(PdfAddJpegFile(doc, 8, 8, 1, "", true), 1);
    EXPECT_EQ(PdfWriteToFile(doc, nullptr), 1); // frees the document
}

// The limit applies to the running total and is checked when a page is added. None of these files
// exist, because adding does not open them. 0x7FFFFFFF leaves no room for the PDF's own text;
// 0x40000000 fits once, but twice it is 2147483648, one more than the largest signed 32-bit
// number.
TEST(PdfWriter, AFileLongerThanTwoGigabytesIsRefused) {
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    EXPECT_EQ(PdfAddJpegFile(doc, 8, 8, 0x7FFFFFFFu, "huge.jpg", true), 1);
    EXPECT_EQ(PdfAddJpegFile(doc, 8, 8, 0x40000000u, "big1.jpg", true), 0);
    EXPECT_EQ(PdfAddJpegFile(doc, 8, 8, 0x40000000u, "big2.jpg", true), 1);
    PdfDiscardDocument(doc);
}

// Page files are copied a piece at a time; one spanning several pieces and a partial last one
// arrives whole, in order, and so does the short page after it.
TEST(PdfWriter, PageFilesLongerThanTheCopyBufferArriveWhole) {
    TempDir dir;
    // These bytes are not a JPEG at all, which is enough because the writer copies page data
    // without decoding it.
    JpegFile large{dir / "large.jpg", std::string(), 400, 300, true};
    // The count is odd, so the last piece is partial for any even piece size. The multiplier
    // scatters the values, so a lost, repeated or swapped piece does not match the original.
    for (std::size_t i = 0; i < 700001; ++i)
        large.bytes.push_back(static_cast<char>((i * 2654435761u) >> 13));
    WriteFile(large.path, large.bytes);
    const JpegFile small = MakeJpeg(dir, "small.jpg", 40, 30, true);
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    ASSERT_EQ(AddFile(doc, large), 0);
    ASSERT_EQ(AddFile(doc, small), 0);
    const unsigned total = PdfEndDocument(doc);
    ASSERT_EQ(WriteTo(doc, dir / "large.pdf"), 0);
    const std::string pdf = ReadFile(dir / "large.pdf");
    EXPECT_EQ(pdf.size(), total);
    const std::size_t at = pdf.find(large.bytes);
    ASSERT_NE(at, std::string::npos);
    // The search starts behind the large page, which proves the order as well as the presence of
    // the small one.
    EXPECT_NE(pdf.find(small.bytes, at + large.bytes.size()), std::string::npos);
    ExpectOffsetsHit(pdf);
}

// Ways in which a page file can change between adding it and writing the document.
enum class PageFault { Deleted, Shortened, Lengthened };

class PdfBrokenPageFile : public testing::TestWithParam<PageFault> {};

// The file would be written with a hole and reported as a success otherwise.
TEST_P(PdfBrokenPageFile, MakesTheWriteFail) {
    TempDir dir;
    const JpegFile page = MakeJpeg(dir, "page.jpg", 40, 30, true);
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    ASSERT_EQ(AddFile(doc, page), 0);
    // The sizes and offsets are fixed from here on, so any later change to the file's length would
    // make them wrong.
    PdfEndDocument(doc);
    switch (GetParam()) {
    case PageFault::Deleted:
        std::filesystem::remove(page.path);
        break;
    case PageFault::Shortened:
        // One byte is the smallest difference, so the writer has to compare the exact length and
        // not just notice a missing file.
        std::filesystem::resize_file(page.path, page.bytes.size() - 1);
        break;
    case PageFault::Lengthened:
        std::filesystem::resize_file(page.path, page.bytes.size() + 1);
        break;
    }
    EXPECT_EQ(WriteTo(doc, dir / "out.pdf"), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, PdfBrokenPageFile,
                         testing::Values(PageFault::Deleted, PageFault::Shortened, PageFault::Lengthened));

TEST(PdfWriter, AFailingWriteIsReported) {
    const std::string jpeg = Encode(SmoothPicture(64, 64, 3));
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    ASSERT_EQ(PdfAddJpegMemory(doc, 64, 64, static_cast<unsigned>(jpeg.size()), jpeg.data(), true), 0);
    // On Linux this device opens normally but fails each write for lack of space. A small document
    // may fit in the stream buffer, so the error may not appear until the buffer is flushed, and
    // it must still be reported.
    FilePtr full(std::fopen("/dev/full", "wb"), std::fclose);
    ASSERT_TRUE(full);
    EXPECT_EQ(PdfWriteToFile(doc, full.get()), 1);
}

TEST(PdfWriter, CopyToBufferNeedsRoomForTheWholeFile) {
    const std::string jpeg = Encode(SmoothPicture(16, 16, 3));
    // A copy uses up its document even when refused, so each attempt below needs a fresh one.
    auto makeDoc = [&] {
        PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
        PdfAddJpegMemory(doc, 16, 16, static_cast<unsigned>(jpeg.size()), jpeg.data(), true);
        return doc;
    };
    PdfDocument *doc = makeDoc();
    // One byte short. The buffer itself has the full size, so the refusal depends on the stated
    // length alone.
    unsigned length = PdfEndDocument(doc) - 1;
    std::string buffer(length + 1, '\0');
    EXPECT_EQ(PdfCopyToBuffer(doc, buffer.data(), &length), 1);
    doc = makeDoc();
    length = static_cast<unsigned>(buffer.size());
    EXPECT_EQ(PdfCopyToBuffer(doc, nullptr, &length), 1);
    doc = makeDoc();
    // This document was not ended first: the copy completes it and sets length to the full size.
    ASSERT_EQ(PdfCopyToBuffer(doc, buffer.data(), &length), 0);
    EXPECT_EQ(length, buffer.size());
    ExpectOffsetsHit(buffer);
}

// How each page of a three-page document reaches the writer.
enum class PageWay { Memory, File, Streamed };

// The entry at index i says how page i is handed over.
struct StreamCase {
    const char *name;
    PageWay ways[3];
};

void PrintTo(const StreamCase &c, std::ostream *os) {
    *os << c.name;
}

class PdfStreamed : public testing::TestWithParam<StreamCase> {};

// Pages written as they come, alone or among pages kept until the end, give the bytes of the
// document written at once.
TEST_P(PdfStreamed, GivesTheFileWrittenAtOnce) {
    TempDir dir;
    const std::vector<JpegFile> pages = ThreePages(dir);
    const unsigned total = WriteThreePages(pages, dir / "whole.pdf");

    // The streamed pages and the final write must go to this same open file, since the offsets
    // count from its start.
    FilePtr file(std::fopen((dir / "streamed.pdf").c_str(), "wb"), std::fclose);
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    for (int i = 0; i < 3; ++i) {
        const JpegFile &f = pages[i];
        const auto length = static_cast<unsigned>(f.bytes.size());
        // With FileThenStreamed the kept page has to reach the file before the streamed one, or
        // the bytes would differ from those of the whole document.
        switch (GetParam().ways[i]) {
        case PageWay::Memory:
            ASSERT_EQ(PdfAddJpegMemory(doc, f.width, f.height, length, f.bytes.data(), f.colour), 0);
            break;
        case PageWay::File:
            ASSERT_EQ(AddFile(doc, f), 0);
            break;
        case PageWay::Streamed: {
            std::string bytes = f.bytes; // gone after the call
            ASSERT_EQ(PdfWriteJpegPage(doc, file.get(), f.width, f.height, length, bytes.data(), f.colour),
                      0);
            // Overwriting the data shows that the writer does not come back to a streamed page's
            // memory after the call.
            bytes.assign(bytes.size(), 'x');
            break;
        }
        }
    }
    // The total includes the pages already written, so it equals that of the document written at
    // once.
    EXPECT_EQ(PdfEndDocument(doc), total);
    ASSERT_EQ(PdfWriteToFile(doc, file.get()), 0);
    // Closing pushes out what the stream still buffers; without it the file read back could lack
    // its end.
    file.reset();
    const std::string pdf = ReadFile(dir / "streamed.pdf");
    EXPECT_EQ(pdf, ReadFile(dir / "whole.pdf"));
    EXPECT_EQ(render_test::Run("qpdf --check " + Quote(dir / "streamed.pdf") + " >/dev/null"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PdfStreamed,
    testing::Values(StreamCase{"AllStreamed", {PageWay::Streamed, PageWay::Streamed, PageWay::Streamed}},
                    StreamCase{"FileThenStreamed", {PageWay::File, PageWay::Streamed, PageWay::Streamed}},
                    StreamCase{"StreamedThenKept", {PageWay::Streamed, PageWay::Memory, PageWay::File}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PdfWriter, AStreamedPageThatCannotBeWrittenFailsTheDocument) {
    std::string large(1 << 20, '\x55'); // more than the stream buffers
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    FilePtr full(std::fopen("/dev/full", "wb"), std::fclose);
    ASSERT_TRUE(full);
    EXPECT_EQ(
        PdfWriteJpegPage(doc, full.get(), 8, 8, static_cast<unsigned>(large.size()), large.data(), true), 1);
    EXPECT_TRUE(std::ferror(full.get()));
    // Four bytes would fit in the buffer and seem to succeed, so the earlier failure must be
    // remembered. The final write has to report it too.
    EXPECT_EQ(PdfWriteJpegPage(doc, full.get(), 8, 8, 4, "tiny", true), 1);
    EXPECT_EQ(PdfWriteToFile(doc, full.get()), 1);
}

TEST(PdfWriter, StreamingRefusesWhatAddingRefusesAndWritesNothingThen) {
    TempDir dir;
    FilePtr file(std::fopen((dir / "out.pdf").c_str(), "wb"), std::fclose);
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    EXPECT_EQ(PdfWriteJpegPage(doc, file.get(), 0, 8, 4, "page", true), 1);
    EXPECT_EQ(PdfWriteJpegPage(doc, file.get(), 8, 8, 4, nullptr, true), 1);
    EXPECT_EQ(PdfWriteJpegPage(doc, nullptr, 8, 8, 4, "page", true), 1);
    EXPECT_EQ(PdfWriteJpegPage(nullptr, file.get(), 8, 8, 4, "page", true), 1);
    // The file size shows just what has left the stream buffer, so each measurement needs a flush
    // first.
    std::fflush(file.get());
    EXPECT_EQ(std::filesystem::file_size(dir / "out.pdf"), 0u);
    // The refused calls must not have used up any page, so the full number still fits.
    for (int i = 0; i < kPdfMaxPages; ++i)
        ASSERT_EQ(PdfWriteJpegPage(doc, file.get(), 8, 8, 4, "page", true), 0) << i;
    std::fflush(file.get());
    const auto written = std::filesystem::file_size(dir / "out.pdf");
    // The refused page must add no bytes and set no stream error, or the document that follows
    // would be damaged.
    EXPECT_EQ(PdfWriteJpegPage(doc, file.get(), 8, 8, 4, "page", true), 1);
    std::fflush(file.get());
    EXPECT_EQ(std::filesystem::file_size(dir / "out.pdf"), written);
    EXPECT_FALSE(std::ferror(file.get()));
    const unsigned total = PdfEndDocument(doc);
    ASSERT_EQ(PdfWriteToFile(doc, file.get()), 0);
    file.reset();
    const std::string pdf = ReadFile(dir / "out.pdf");
    EXPECT_EQ(pdf.size(), total);
    ExpectOffsetsHit(pdf);
}

TEST(PdfWriter, AStreamedDocumentCannotBeCopied) {
    TempDir dir;
    FilePtr file(std::fopen((dir / "out.pdf").c_str(), "wb"), std::fclose);
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    ASSERT_EQ(PdfWriteJpegPage(doc, file.get(), 8, 8, 4, "page", true), 0);
    // Far more room than one tiny page needs, so the refusal cannot be about the length. The
    // page's bytes have already gone to the file and are not there to be copied.
    std::string buffer(1 << 16, '\0');
    unsigned length = static_cast<unsigned>(buffer.size());
    EXPECT_EQ(PdfCopyToBuffer(doc, buffer.data(), &length), 1);
}

TEST(PdfWriter, BeginSetsTheCNumericLocale) {
    // The numbers in the file need a decimal point; a locale with a comma would turn 0.00 into
    // 0,00. The locale belongs to the whole process, so beginning a document affects other code as
    // well.
    std::setlocale(LC_NUMERIC, "POSIX");
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    PdfDiscardDocument(doc);
}

TEST(PdfWriter, XrefEntriesAreTwentyBytes) {
    PdfDocument *doc = PdfBeginDocument(kA4Width, kA4Height);
    PdfSetXrefEntry(doc, -1, 1234, 'n'); // the next object, 2, which the catalog then takes over
    PdfSetXrefEntry(doc, 5000, 1, 'n');  // beyond the table: ignored
    unsigned length = PdfEndDocument(doc);
    std::string pdf(length, '\0');
    ASSERT_EQ(PdfCopyToBuffer(doc, pdf.data(), &length), 0);
    // Object 2 now has the catalog's offset 22 instead of 1234, and the entry for 5000 has left no
    // trace.
    EXPECT_NE(pdf.find("0000000000 65535 f\r\n0000000070 00000 n\r\n0000000022 00000 n\r\n"),
              std::string::npos);
}

} // namespace
