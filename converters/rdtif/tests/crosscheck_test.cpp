// Pictures made by ImageMagick and rewritten by tiffcp, read through imgxio and rdtif, must
// equal ImageMagick's own decoding of the same files.
#include "tool_run.h"

#include <imgxio/imgxio.h>

#include <gtest/gtest.h>

#include <cstring>

namespace rdtif {
namespace {

using test::run;
using test::ScratchDir;
using Bytes = std::vector<uint8_t>;

// Keeps the rows and alpha rows a read delivers, top row first.
class CollectingSink : public CAbstractReadWA {
public:
    // Lays out one empty entry per row, so this must come before the first PutRow. A row that is
    // not delivered stays empty and shows up as a mismatch.
    int SetSize(int, int, int w, int h) override {
        width = w;
        height = h;
        rows.assign(size_t(h), {});
        alphaRows.assign(size_t(h), {});
        return 0;
    }
    int SetFormat(int, int, int f) override {
        format = f;
        return 0;
    }
    // An entry takes four bytes, hence the factor.
    int SetPalette(int, int, const uint8_t *entries, int count) override {
        palette.assign(entries, entries + 4 * count);
        return 0;
    }
    int SetResolution(int, int, int, int) override { return 0; }
    int SetAlpha(int, int, int a) override {
        alpha = a != 0;
        return 0;
    }
    // Rows are numbered from the bottom: at height 45, row 44 lands in rows[0]. The length is
    // rounded up to whole bytes, so 67 pixels take 201 bytes at 24 bits and 9 at 1 bit. It depends
    // on the size and format set before.
    int PutRow(int, int, int row, const uint8_t *data) override {
        rows[size_t(height - 1 - row)].assign(data, data + (bits() * size_t(width) + 7) / 8);
        return 0;
    }
    int PutAlphaRow(int, int, int row, const uint8_t *data) override {
        // Alpha samples take one byte beside 8-bit colour or grey and two beside the other
        // formats.
        const size_t wide =
            format == kImExp8BitIndexed || format == kImExp8BitGrey || format == kImExp24Bit ? 1 : 2;
        alphaRows[size_t(height - 1 - row)].assign(data, data + wide * size_t(width));
        return 0;
    }
    // The default covers the 8-bit formats, indexed and grey.
    size_t bits() const {
        switch (format) {
        case kImExp1Bit:
            return 1;
        case kImExp4Bit:
            return 4;
        case kImExp24Bit:
            return 24;
        case kImExp16BitGrey:
            return 16;
        case kImExp48Bit:
            return 48;
        default:
            return 8;
        }
    }
    // Rows of a 24-bit read as red, green, blue.
    Bytes rgb() const {
        // Delivered pixels are blue, green, red, so the outer two bytes are swapped to match
        // ImageMagick's rgb output.
        Bytes out;
        for (const Bytes &r : rows)
            for (size_t x = 0; x + 2 < r.size(); x += 3)
                out.insert(out.end(), {r[x + 2], r[x + 1], r[x]});
        return out;
    }
    Bytes joined(const std::vector<Bytes> &parts) const {
        Bytes out;
        for (const Bytes &r : parts)
            out.insert(out.end(), r.begin(), r.end());
        return out;
    }

    int width = 0, height = 0, format = 0;
    bool alpha = false;
    std::vector<Bytes> rows, alphaRows;
    Bytes palette;
};

// One source picture. The flags steer the test: bilevel admits the CCITT variants, sixteen selects
// the 16-bit grey comparison, alpha adds the alpha comparison and severalSamples admits separate
// planes.
struct CrossCheckPicture {
    const char *name;
    const char *make; // ImageMagick arguments before the output name
    bool bilevel;
    bool sixteen;
    bool alpha;
    bool severalSamples;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const CrossCheckPicture &picture, std::ostream *out) {
    *out << picture.name;
}

// At 67x45 the width is a multiple of neither 8 nor 64, so bilevel rows end in a partly used byte
// and the tiled variant has partly filled tiles.
const CrossCheckPicture kPictures[] = {
    {"rgb8", "-size 67x45 gradient:red-blue -swirl 120 -depth 8", false, false, false, true},
    {"grey16", "-size 67x45 gradient:black-white -swirl 90 -colorspace Gray -depth 16", false, true, false,
     false},
    {"palette8", "-seed 7 -size 67x45 plasma:fractal -colors 200 -type Palette -depth 8", false, false, false,
     false},
    {"rgba",
     "-size 67x45 gradient:red-blue \\( -size 67x45 gradient:white-black -swirl 60 \\) -alpha off -compose "
     "CopyOpacity -composite -depth 8",
     false, false, true, true},
    {"bilevel",
     "-size 67x45 pattern:checkerboard -swirl 30 -monochrome -depth 1 -define quantum:polarity=min-is-white",
     true, false, false, false},
};

// With "-r 7" the 45 rows make seven strips, the last of 3 rows; 64x64 tiles make two across and
// one down.
const char *const kVariants[] = {
    "-c none", "-c lzw",         "-c lzw:2",  "-c packbits", "-p separate",
    "-r 7",    "-t -w 64 -l 64", "-B -c lzw", "-c g3:1d",    "-c g3:1d:fill -f lsb2msb"};

class CrossCheck : public ::testing::TestWithParam<CrossCheckPicture> {};

// ImageMagick writes the source once; tiffcp then rewrites it for each variant, and both decoders
// read that same rewritten file.
TEST_P(CrossCheck, EveryTiffcpVariantReadsLikeImageMagick) {
    if (!test::haveTool("tiffcp") || !test::haveTool("convert"))
        GTEST_SKIP() << "libtiff-tools and ImageMagick are needed";
    const CrossCheckPicture &picture = GetParam();
    ScratchDir dir;
    bool ok = false;
    run(std::string("convert ") + picture.make + " -compress none " + (dir / "source.tif") + " 2>&1", &ok);
    ASSERT_TRUE(ok);
    int checked = 0;
    for (const char *variant : kVariants) {
        // CCITT coding is for bilevel pictures alone, and the LZW predictor variant is left out
        // for those. Plain variants run for both kinds.
        const bool ccitt = std::strstr(variant, "g3") != nullptr;
        if (ccitt != picture.bilevel && (ccitt || std::strstr(variant, "lzw:2")))
            continue;
        if (std::strstr(variant, "separate") && !picture.severalSamples)
            continue;
        const std::string file = dir / "variant.tif";
        run(std::string("tiffcp ") + variant + " " + (dir / "source.tif") + " " + file + " 2>&1", &ok);
        ASSERT_TRUE(ok) << variant;
        CollectingSink sink;
        // Asking for 24 bits makes grey, palette and bilevel pictures arrive as colour triples
        // too, so one comparison serves them all.
        const int accepted = picture.sixteen ? kImExp16BitGrey : kImExp24Bit;
        ASSERT_EQ(ImExp_ReadFile(&sink, nullptr, file.c_str(), accepted, nullptr, nullptr, 0), 1) << variant;
        if (picture.sixteen) {
            ASSERT_EQ(sink.format, kImExp16BitGrey);
            // The sink keeps 16-bit samples byte for byte as delivered, so the expected bytes are
            // requested with the low byte first.
            const std::string expected = run("convert " + file + " -depth 16 -endian LSB gray:-");
            EXPECT_EQ(sink.joined(sink.rows), Bytes(expected.begin(), expected.end())) << variant;
        } else {
            // Alpha is switched off here so that colour is compared unblended; the alpha rows have
            // their own check below.
            const std::string expected = run("convert " + file + " -alpha off -depth 8 rgb:-");
            EXPECT_EQ(sink.rgb(), Bytes(expected.begin(), expected.end())) << picture.name << " " << variant;
        }
        if (picture.alpha) {
            EXPECT_TRUE(sink.alpha);
            const std::string expected = run("convert " + file + " -alpha extract -depth 8 gray:-");
            EXPECT_EQ(sink.joined(sink.alphaRows), Bytes(expected.begin(), expected.end())) << variant;
        }
        ++checked;
    }
    // Guards against the filters quietly skipping too much. Of ten variants, grey16 and palette8
    // run 7 (no CCITT, no separate planes) and the other pictures run 8.
    EXPECT_GE(checked, 7);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, CrossCheck, ::testing::ValuesIn(kPictures),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace rdtif
