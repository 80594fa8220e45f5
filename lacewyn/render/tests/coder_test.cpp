/*
 * Compares the encoder's output byte by byte with streams put together by hand, then checks how it
 * hands bytes to its sink and which arguments it clamps or refuses. Tests of stream content go
 * through Encode, while tests of buffering, early deletion and errors create a coder on a
 * RecordingSink and feed it themselves. There the order is CreateCoder, one WriteRow per picture
 * row, then DeleteCoder, and the sink has to outlive the coder. The small segment builders keep
 * the expected streams in file order: header, comment, quantisation tables, frame, Huffman tables,
 * scan.
 */
#include "support/jpeg_bytes.h"
#include "support/test_support.h"

#include <pelcodo/coder.h>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

using namespace render_test;

namespace {

const std::string kBanner = "Pelcodo baseline JPEG encoder of Lacewyn, the cross-stitch chart designer";

// A JPEG segment length counts its own two bytes: 0x4b = 75 = 2 + 73 characters of banner, with no
// terminating zero. Changing the banner means changing this length too.
std::string CommentSegment() {
    return Hex("fffe 004b") + kBanner;
}

// Both tables share one segment: 0x84 = 132 = 2 length bytes + 2 * (1 id byte + 64 entries).
std::string OneDqtSegment() {
    return Hex("ffdb 0084") + Hex(kDqtLuminance75) + Hex(kDqtChrominance75);
}

// The order is part of the expectation: both DC tables come before the AC tables. A grey stream
// carries only the tables numbered 0.
std::string ColourTables() {
    return Hex(kDhtDc0) + Hex(kDhtDc1) + Hex(kDhtAc0) + Hex(kDhtAc1);
}

TEST(Coder, PdfPageHeadersMatchThroughScanHeader) {
    // The frame header puts height before width: 0x0922 = 2338 rows, 0x0676 = 1654 columns. The
    // density 0x012c is 300 both ways, from the default settings.
    const std::string expected = Hex("ffd8 ffe0 0010 4a46494600 0101 01 012c 012c 0000") + CommentSegment() +
                                 OneDqtSegment() + Hex("ffc0 0011 08 0922 0676 03 012100 021101 031101") +
                                 ColourTables() + Hex("ffda 000c 03 0100 0211 0311 00 3f 00");
    const std::string stream = Encode(FlatPicture(1654, 2338, {255, 255, 255}));
    // The stream must go on after the scan header; this is an ASSERT because the substr calls
    // below rely on the length.
    ASSERT_GT(stream.size(), expected.size());
    EXPECT_EQ(stream.substr(0, expected.size()), expected);
    EXPECT_EQ(stream.substr(stream.size() - 2), Hex("ffd9"));
}

// A quality and the in-range quality whose stream it must equal byte for byte.
struct QualityCase {
    const char *name;
    int quality, sameAs;
};

// A picture with its settings and the complete stream expected for them, from the first marker to
// the last.
struct HandDerivedCase {
    const char *name;
    NetpbmImage picture;
    EncodeSettings settings;
    std::string expected;
};

// Flat pictures have only DC coefficients. A flat level L (sample - 128) gives the column pass
// output 64 * L * 2^16, rounded to 12 fractional bits 64 * L * 2^12, divided by Q * 32768:
// DC = round(8 * L / Q), halves away from zero. Quality 75 gives Q = 8 (luma), 9 (chroma).
std::vector<HandDerivedCase> HandDerivedCases() {
    // The last three settings are the density unit and the two densities. Unit 3 is written as 02
    // and unit 0 as 00 in the header, and 118 is 0x0076.
    std::vector<HandDerivedCase> cases;
    // Grey 16 x 8 at 200: L = 72, DC 72 in both blocks.
    //   block 1: DC diff 72, size 7 "11110" + "1001000", EOB "1010"
    //   block 2: DC diff 0 "00", EOB "1010"; pad with ones:
    //   11110100 10001010 00101011 = f4 8a 2b
    cases.push_back({"Grey16x8",
                     FlatPicture(16, 8, {200}),
                     {75, true, true, 3, 118, 118},
                     Hex("ffd8 ffe0 0010 4a46494600 0101 02 0076 0076 0000") + CommentSegment() +
                         OneDqtSegment() + Hex("ffc0 000b 08 0008 0010 01 011100") + Hex(kDhtDc0) +
                         Hex(kDhtAc0) + Hex("ffda 0008 01 0100 00 3f 00") + Hex("f48a2b ffd9")});
    // Red (255, 0, 0): d1 = 255, d2 = 0. T1 = 307, T2 = 0: Y = 0 + 307 / 4 = 76 (L -52);
    // T3(255) = -85: Cb = (-85 + 256) / 2 = 85 (L -43); T4(0) = 1: Cr = (1 + 511) / 2 = 256 (L 128).
    //   Y DC -52 (-52 / 1 = -52), size 6 "1110" + "001011", EOB "1010"; second Y block "00" "1010"
    //   Cb DC round(-344 / 9) = -38, size 6 "111110" + "011001", EOB "00"
    //   Cr DC round(1024 / 9) = 114, size 7 "1111110" + "1110010", EOB "00"
    //   50 bits + six one-bits: e2 e8 af 99 3f 72 3f
    cases.push_back({"Red1x1",
                     FlatPicture(1, 1, {255, 0, 0}),
                     {},
                     Hex("ffd8 ffe0 0010 4a46494600 0101 01 012c 012c 0000") + CommentSegment() +
                         OneDqtSegment() + Hex("ffc0 0011 08 0001 0001 03 012100 021101 031101") +
                         ColourTables() + Hex("ffda 000c 03 0100 0211 0311 00 3f 00") +
                         Hex("e2e8af993f723f ffd9")});
    // White: Y 255 (L 127, DC 127), Cb = Cr = (1 + 256) / 2 = 128 (DC 0); no unit, 1 x 1 density.
    //   "11110" + "1111111", "1010"; "00" "1010"; Cb "00" "00"; Cr "00" "00"; two one-bits:
    //   11110111 11111010 00101000 00000011 = f7 fa 28 03
    cases.push_back({"White1x1",
                     FlatPicture(1, 1, {255, 255, 255}),
                     {75, true, true, 0, 1, 1},
                     Hex("ffd8 ffe0 0010 4a46494600 0101 00 0001 0001 0000") + CommentSegment() +
                         OneDqtSegment() + Hex("ffc0 0011 08 0001 0001 03 012100 021101 031101") +
                         ColourTables() + Hex("ffda 000c 03 0100 0211 0311 00 3f 00") +
                         Hex("f7fa2803 ffd9")});
    return cases;
}

// GoogleTest picks this up by overload; without it a failure would show the struct as raw bytes.
void PrintTo(const HandDerivedCase &c, std::ostream *os) {
    *os << c.name;
}
void PrintTo(const QualityCase &c, std::ostream *os) {
    *os << c.name;
}

class CoderHandDerived : public testing::TestWithParam<HandDerivedCase> {};

TEST_P(CoderHandDerived, WholeStreamMatches) {
    const HandDerivedCase &c = GetParam();
    EXPECT_EQ(Encode(c.picture, c.settings), c.expected);
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Streams, CoderHandDerived, testing::ValuesIn(HandDerivedCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Output reaches the sink in full buffers of 1024 bytes, with the remainder, 1 to 1024 bytes, in
// the last write. Finish is called once for the completed picture.
TEST(Coder, SinkSeesWholeBuffersThenOneTailAndOneFinish) {
    RecordingSink sink;
    const NetpbmImage picture = SmoothPicture(333, 217, 3);
    Pelcodo::Coder *coder = Pelcodo::CreateCoder(&sink, 333, 217, true, 75, true, true, 2, 300, 300);
    EXPECT_TRUE(sink.writes.empty()) << "headers stay in the buffer";
    for (int y = 0; y < 217; ++y)
        coder->WriteRow(picture.pixels.data() + y * 333 * 3);
    Pelcodo::DeleteCoder(coder);
    // At least two writes are needed for the loop to see a full buffer, and back() must not be
    // called on an empty list.
    ASSERT_GE(sink.writes.size(), 2u);
    for (std::size_t i = 0; i + 1 < sink.writes.size(); ++i)
        EXPECT_EQ(sink.writes[i], 1024u);
    EXPECT_GE(sink.writes.back(), 1u);
    EXPECT_LE(sink.writes.back(), 1024u);
    EXPECT_EQ(sink.finishes, 1);
    EXPECT_EQ(std::accumulate(sink.writes.begin(), sink.writes.end(), std::size_t{0}), sink.bytes.size());
}

// Deleting the coder does not flush it: after 100 of 217 rows only full buffers have arrived, so
// the byte count is a multiple of 1024 and the missing finish marks the stream as incomplete.
TEST(Coder, DeletedBeforeLastRowLeavesTruncatedStreamWithoutFinish) {
    RecordingSink sink;
    const NetpbmImage picture = SmoothPicture(333, 217, 3);
    Pelcodo::Coder *coder = Pelcodo::CreateCoder(&sink, 333, 217, true, 75, true, true, 2, 300, 300);
    for (int y = 0; y < 100; ++y)
        coder->WriteRow(picture.pixels.data() + y * 333 * 3);
    Pelcodo::DeleteCoder(coder);
    EXPECT_EQ(sink.finishes, 0);
    EXPECT_EQ(sink.bytes.size() % 1024, 0u);
    // Deleting a null coder is allowed, as it is with delete.
    Pelcodo::DeleteCoder(nullptr);
}

TEST(Coder, RowAfterTheLastThrowsAndLeavesTheStreamAlone) {
    RecordingSink sink;
    const std::uint8_t row[3] = {10, 20, 30};
    // The sink is declared before the coder, and locals are destroyed in reverse order, so the
    // sink is still there when DeleteCoder runs.
    std::unique_ptr<Pelcodo::Coder, void (*)(Pelcodo::Coder *)> coder(
        Pelcodo::CreateCoder(&sink, 1, 1, true, 75, true, true, 2, 300, 300), Pelcodo::DeleteCoder);
    coder->WriteRow(row);
    // The picture has one row, so its stream is already complete here, before the coder is
    // deleted. The extra row must add no byte and no second finish.
    const std::string finished = sink.bytes;
    EXPECT_THROW(coder->WriteRow(row), Pelcodo::Error);
    EXPECT_EQ(sink.bytes, finished);
    EXPECT_EQ(sink.finishes, 1);
}

class CoderQuality : public testing::TestWithParam<QualityCase> {};

// Quality 0 reads as 1 and anything above 100 as 100 (all entries 1).
TEST_P(CoderQuality, ClampsToTheSameStream) {
    const NetpbmImage picture = SmoothPicture(40, 24, 3);
    EXPECT_EQ(Encode(picture, {GetParam().quality}), Encode(picture, {GetParam().sameAs}));
}

INSTANTIATE_TEST_SUITE_P(Edges, CoderQuality,
                         testing::Values(QualityCase{"Zero", 0, 1}, QualityCase{"Negative", -5, 1},
                                         QualityCase{"Above100", 150, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Coder, Quality100WritesAllOnes) {
    const std::string stream = Encode(FlatPicture(8, 8, {1}), {100, true, true, 0, 1, 1});
    const std::size_t dqt = stream.find(Hex("ffdb 0084"));
    ASSERT_NE(dqt, std::string::npos);
    // Skips the marker and length (4 bytes) and compares the 130 bytes of both tables, 2 * (1 +
    // 64). Both are present although the picture is grey.
    EXPECT_EQ(stream.substr(dqt + 4, 130),
              Hex("00") + std::string(64, '\1') + Hex("01") + std::string(64, '\1'));
}

TEST(Coder, TwoQuantSegmentsDecodeLikeOne) {
    const NetpbmImage picture = SmoothPicture(37, 21, 3);
    const std::string one = Encode(picture, {75, true, true});
    const std::string two = Encode(picture, {75, true, false});
    EXPECT_NE(two.find(Hex("ffdb 0043 00")), std::string::npos);
    EXPECT_NE(two.find(Hex("ffdb 0043 01")), std::string::npos);
    // The second segment costs its own marker and length, 2 + 2 bytes: one segment takes 2 + 132 =
    // 134 bytes, two take 2 * (2 + 67) = 138.
    EXPECT_EQ(one.size() + 4, two.size());
    EXPECT_EQ(Decode(one).pixels, Decode(two).pixels);
}

// Grey 93 is L = 93 - 128 = -35, and with Q = 8 the DC is 8 * -35 / 8 = -35, so quantisation loses
// nothing. The size 29 x 13 fills no whole number of blocks, so the padding at the edges must not
// leak into the picture.
TEST(Coder, FlatGreyComesBackExactly) {
    const NetpbmImage picture = FlatPicture(29, 13, {93});
    EXPECT_EQ(Decode(Encode(picture)).pixels, picture.pixels);
}

struct BadSize {
    int width, height;
};

void PrintTo(const BadSize &s, std::ostream *os) {
    *os << s.width << " x " << s.height;
}

class CoderBadSize : public testing::TestWithParam<BadSize> {};

// Sizes are 16-bit fields; anything else would corrupt the frame header or the allocations.
TEST_P(CoderBadSize, IsRefusedAtCreation) {
    // The refusal must come before anything is written, so the sink stays empty.
    RecordingSink sink;
    EXPECT_THROW(
        Pelcodo::CreateCoder(&sink, GetParam().width, GetParam().height, true, 75, true, true, 2, 300, 300),
        Pelcodo::Error);
    EXPECT_TRUE(sink.bytes.empty());
}

// Zero and negative values fail on either side, and 65536 is the first size that no longer fits:
// its low 16 bits are 0.
INSTANTIATE_TEST_SUITE_P(Sizes, CoderBadSize,
                         testing::Values(BadSize{0, 1}, BadSize{1, 0}, BadSize{-1, 8}, BadSize{8, -100},
                                         BadSize{65536, 1}, BadSize{1, 65536}));

// 65535 is the upper limit itself. Only creation is tested; no row is written before the coder is
// deleted.
TEST(Coder, LargestSizeIsAccepted) {
    RecordingSink sink;
    std::unique_ptr<Pelcodo::Coder, void (*)(Pelcodo::Coder *)> coder(
        Pelcodo::CreateCoder(&sink, 65535, 1, false, 75, true, true, 2, 300, 300), Pelcodo::DeleteCoder);
    EXPECT_NE(coder, nullptr);
}

} // namespace
