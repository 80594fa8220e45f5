// The decoder reads outside data: every malformed stream must end in Pelcodo::Error, never in
// a crash, an overflow or a read past the data. Run under ASan and UBSan.
#include "support/jpeg_bytes.h"
#include "support/test_support.h"

#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace render_test;

namespace {

// Decodes every row; answers false when the decoder threw Error.
bool DecodesCleanly(const std::string &stream) {
    // Just the codec's own error counts as a refusal. Another exception passes through and fails
    // the test.
    try {
        Decode(stream);
        return true;
    } catch (const Pelcodo::Error &) {
        return false;
    }
}

class DecoderDamage : public testing::TestWithParam<bool> {};

// The size 33 × 17 is one more than a multiple of 8 each way, so the right and bottom edges have
// partly filled blocks.
TEST_P(DecoderDamage, EveryTruncationDecodesOrThrows) {
    const std::string stream = Encode(SmoothPicture(33, 17, GetParam() ? 3 : 1));
    // Both outcomes are fine for a cut stream, so the result is ignored; the sanitizers do the
    // checking. The intact stream must decode, or a decoder that refuses everything would pass.
    for (std::size_t length = 0; length < stream.size(); ++length)
        DecodesCleanly(stream.substr(0, length));
    EXPECT_TRUE(DecodesCleanly(stream));
}

TEST_P(DecoderDamage, EverySingleByteChangeDecodesOrThrows) {
    const std::string stream = Encode(SmoothPicture(33, 17, GetParam() ? 3 : 1));
    for (std::size_t at = 0; at < stream.size(); ++at) {
        // Zero and FF are the extremes, and FF can also start a marker. The value -1 stands for
        // flipping four bits with 0x55, which changes the byte whatever it was.
        for (const int change : {0x00, 0xFF, -1}) {
            std::string damaged = stream;
            damaged[at] = static_cast<char>(change < 0 ? damaged[at] ^ 0x55 : change);
            DecodesCleanly(damaged);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecoderDamage, testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "Colour" : "Grey"); });

// A valid stream split into its segments, so single segments can be replaced.
struct Segments {
    std::vector<std::string> header; // each from its FF marker, up to the scan header
    std::string scan;                // SOS segment, entropy-coded data and EOI

    // Meant for well-formed encoder output: the walk trusts each length and has no check for a
    // missing scan.
    static Segments Of(const std::string &stream) {
        Segments s;
        // Skips the two bytes of the start marker, which Join puts back.
        std::size_t at = 2;
        while (static_cast<unsigned char>(stream[at + 1]) != 0xDA) {
            const std::size_t length =
                static_cast<unsigned char>(stream[at + 2]) << 8 | static_cast<unsigned char>(stream[at + 3]);
            // The big-endian length counts its own two bytes but not the marker: 0x0043 is 67, and
            // the segment takes 69 bytes.
            s.header.push_back(stream.substr(at, length + 2));
            at += length + 2;
        }
        s.scan = stream.substr(at);
        return s;
    }
    std::string Join() const {
        std::string out = Hex("ffd8");
        for (const std::string &segment : header)
            out += segment;
        return out + scan;
    }
    // Counts down just on matching markers, so nth = 1 gives the second such segment. The
    // reference points into header and must not be kept across a later push_back.
    std::string &Find(unsigned char marker, int nth = 0) {
        for (std::string &segment : header)
            if (static_cast<unsigned char>(segment[1]) == marker && nth-- == 0)
                return segment;
        throw std::runtime_error("no such segment");
    }
};

std::string ColourStream() {
    return Encode(SmoothPicture(33, 17, 3));
}

// The stream is built when the test runs, not when the list of cases is made.
struct Fixture {
    const char *name;
    std::function<std::string()> make;
};

void PrintTo(const Fixture &f, std::ostream *os) {
    *os << f.name;
}

// Length fields are not adjusted after the edit, so a case must set them itself where they matter.
std::string Edited(const std::function<void(Segments &)> &edit) {
    Segments s = Segments::Of(ColourStream());
    edit(s);
    return s.Join();
}

// In these edits bytes 0 and 1 are the marker, 2 and 3 the length, and the content starts at 4. In
// the frame header, 4 is the precision, 5 and 6 the height, 7 and 8 the width, 9 the component
// count, and then come three bytes each of id, sampling and quantisation table.
std::vector<Fixture> RefusedFixtures() {
    return {
        {"NoStartOfImage", [] { return ColourStream().substr(2); }},
        {"SegmentLengthBelowTwo",
         [] { return Edited([](Segments &s) { s.Find(0xFE) = Hex("fffe 0001"); }); }},
        {"SegmentLongerThanTheData",
         [] { return ColourStream().substr(0, 20) + Hex("fffe ffff") + std::string(100, 'x'); }},
        {"HuffmanSymbolsPastTheSegment",
         [] {
             return Edited([](Segments &s) {
                 // Keeps marker, length, table id and the 16 counts, 21 bytes, and just four
                 // symbols. The length becomes 25 - 2 = 23, so it agrees with the data while the
                 // counts still promise more.
                 s.Find(0xC4).resize(25);
                 s.Find(0xC4)[3] = 23;
             });
         }},
        {"HuffmanCodeSpaceOverflow",
         [] {
             // Three codes of one bit.
             return Edited([](Segments &s) {
                 // One bit has room for just two codes, 0 and 1.
                 s.Find(0xC4) = Hex("ffc4 0016 00 03000000000000000000000000000000 000102");
             });
         }},
        {"HuffmanTable256Symbols",
         [] {
             return Edited([](Segments &s) {
                 // The counts are 255 codes of nine bits and one of ten, together 256, which would
                 // wrap to 0 in an 8-bit sum. The length matches: 2 + 1 + 16 + 256 = 0x0113.
                 s.Find(0xC4) = Hex("ffc4 0113 00 0000000000000000ff01000000000000") + std::string(256, '\1');
             });
         }},
        {"HuffmanTableId4", [] { return Edited([](Segments &s) { s.Find(0xC4)[4] = 0x04; }); }},
        {"QuantTableId4", [] { return Edited([](Segments &s) { s.Find(0xDB)[4] = 0x04; }); }},
        {"QuantTableCutShort",
         [] {
             // The length 16 is consistent, but it leaves 13 of the 64 table values.
             return Edited([](Segments &s) { s.Find(0xDB) = Hex("ffdb 0010 00") + std::string(13, '\1'); });
         }},
        {"Progressive",
         [] { return Edited([](Segments &s) { s.Find(0xC0)[1] = static_cast<char>(0xC2); }); }},
        {"Arithmetic", [] { return Edited([](Segments &s) { s.Find(0xC0)[1] = static_cast<char>(0xC9); }); }},
        {"Lossless", [] { return Edited([](Segments &s) { s.Find(0xC0)[1] = static_cast<char>(0xC3); }); }},
        {"Precision12", [] { return Edited([](Segments &s) { s.Find(0xC0)[4] = 12; }); }},
        {"ZeroHeight", [] { return Edited([](Segments &s) { s.Find(0xC0)[5] = s.Find(0xC0)[6] = 0; }); }},
        {"ZeroWidth", [] { return Edited([](Segments &s) { s.Find(0xC0)[7] = s.Find(0xC0)[8] = 0; }); }},
        {"FrameLengthWrong", [] { return Edited([](Segments &s) { s.Find(0xC0)[3] = 0x12; }); }},
        {"SecondFrame", [] { return Edited([](Segments &s) { s.header.push_back(s.Find(0xC0)); }); }},
        {"TwoComponents",
         [] {
             return Edited(
                 [](Segments &s) { s.Find(0xC0) = Hex("ffc0 000e 08 0011 0021 02 012100 021101"); });
         }},
        {"FourComponents",
         [] {
             return Edited([](Segments &s) {
                 s.Find(0xC0) = Hex("ffc0 0014 08 0011 0021 04 011100 021101 031101 041101");
             });
         }},
        {"SamplingFactorFive", [] { return Edited([](Segments &s) { s.Find(0xC0)[11] = 0x51; }); }},
        {"FactorsThatDoNotDivide",
         [] {
             // Horizontal factors 3 and 2: the second component cannot be enlarged by a whole
             // number.
             return Edited(
                 [](Segments &s) { s.Find(0xC0) = Hex("ffc0 0011 08 0011 0021 03 013100 022101 031101"); });
         }},
        {"ElevenBlocksPerMcu",
         [] {
             // 3 × 3 + 1 + 1 = 11 blocks, one more than the JPEG standard allows in an interleaved
             // unit.
             return Edited(
                 [](Segments &s) { s.Find(0xC0) = Hex("ffc0 0011 08 0011 0021 03 013300 021101 031101"); });
         }},
        {"DuplicateComponentIds",
         [] {
             return Edited(
                 [](Segments &s) { s.Find(0xC0) = Hex("ffc0 0011 08 0011 0021 03 012100 021101 021101"); });
         }},
        {"RestartSegmentLength3",
         [] { return Edited([](Segments &s) { s.header.push_back(Hex("ffdd 0003 01")); }); }},
        {"SecondJfifSegment", [] { return Edited([](Segments &s) { s.header.push_back(s.Find(0xE0)); }); }},
        {"SecondAdobeSegment",
         [] {
             return Edited([](Segments &s) {
                 s.header.push_back(Hex("ffee 000e") + "Adobe" + Hex("0064 0000 0000 01"));
                 s.header.push_back(Hex("ffee 0004 0000"));
             });
         }},
        {"UnknownMarker", [] { return Edited([](Segments &s) { s.header.push_back(Hex("ffc8 0002")); }); }},
        {"EndBeforeScan", [] { return Edited([](Segments &s) { s.scan = Hex("ffd9"); }); }},
        {"ScanNamesAComponentTwice", [] { return Edited([](Segments &s) { s.scan[9] = 0x01; }); }},
        {"ScanNamesAnUnknownComponent", [] { return Edited([](Segments &s) { s.scan[5] = 0x09; }); }},
        {"ScanOfOneComponent",
         [] {
             // The usual three-component scan header takes 14 bytes, so the entropy-coded data
             // starts at 14. This one names a single component in 10 bytes and keeps that data.
             return Edited([](Segments &s) { s.scan = Hex("ffda 0008 01 0100 003f00") + s.scan.substr(14); });
         }},
        {"ScanWithMissingTable", [] { return Edited([](Segments &s) { s.scan[8] = 0x23; }); }},
        {"MissingQuantTable",
         [] {
             // Defines table 0 alone, so a component that names table 1 finds nothing.
             return Edited([](Segments &s) { s.Find(0xDB) = Hex("ffdb 0043 00") + std::string(64, '\1'); });
         }},
        {"WrongRestartMarker",
         [] {
             TempDir dir;
             std::string stream = EncodeWithCjpeg(dir, SmoothPicture(33, 17, 3), "-restart 1B");
             // The search starts at the scan header, so equal bytes in an earlier segment are not
             // taken for the marker. Restart markers count up from D0, so D3 is out of turn as the
             // first.
             const std::size_t first = stream.find(Hex("ffd0"), stream.find(Hex("ffda")));
             stream[first + 1] = static_cast<char>(0xD3);
             return stream;
         }},
        {"NoDataInScan", [] { return Edited([](Segments &s) { s.scan = s.scan.substr(0, 14); }); }},
    };
}

class DecoderRefusesFixture : public testing::TestWithParam<Fixture> {};

TEST_P(DecoderRefusesFixture, WithError) {
    EXPECT_FALSE(DecodesCleanly(GetParam().make()));
}

INSTANTIATE_TEST_SUITE_P(Hand, DecoderRefusesFixture, testing::ValuesIn(RefusedFixtures()),
                         [](const auto &info) { return std::string(info.param.name); });

// A 16-bit table of 65535 everywhere and DC differences of +-2047 in every block: the
// dequantised values and the DC predictions far exceed the 8-bit range but must not overflow.
TEST(DecoderOverflow, HugeQuantisationAndCoefficientsStayDefined) {
    NetpbmImage picture{64, 64, 1, {}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.pixels.push_back((x / 8 + y / 8) % 2 ? 255 : 0);
    // Quality 100 keeps the coefficients large. A block of zeros has a DC of -128 × 8 = -1024 and
    // one of 255 has 127 × 8 = 1016, so neighbours differ by 2040.
    Segments s = Segments::Of(Encode(picture, {100}));
    // The length 131 is 2 + 1 + 64 × 2, and the byte 10 means 16-bit values for table 0.
    std::string wide = Hex("ffdb 0083 10");
    for (int i = 0; i < 64; ++i)
        wide += Hex("ffff");
    s.Find(0xDB) = wide;
    const NetpbmImage decoded = Decode(s.Join());
    // The pixels are meaningless here; reaching this line without a sanitizer report is the point.
    EXPECT_EQ(decoded.width, 64);
}

TEST(DecoderOverflow, ExtremeCoefficientsFromCorruptData) {
    // Every DC symbol of size 11 with all-ones bits accumulates predictions past 16 bits.
    Segments s = Segments::Of(Encode(FlatPicture(256, 256, {255}), {100}));
    std::string &scanData = s.scan;
    // Leaves the end marker alone, as well as each FF and the byte after it, so no marker is made
    // or broken and the damage stays within the coded bits.
    for (std::size_t i = 14; i + 2 < scanData.size(); ++i)
        if (static_cast<unsigned char>(scanData[i]) != 0xFF &&
            static_cast<unsigned char>(scanData[i - 1]) != 0xFF)
            scanData[i] = static_cast<char>(0xFE);
    // Decoding and refusing are both acceptable; undefined arithmetic is not.
    DecodesCleanly(s.Join());
}

} // namespace
