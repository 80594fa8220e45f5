// The plug-in as imgxio sees it: loaded by name, driven through its exported entry points.
#include "details_dialog.h"
#include "memory_stream.h"
#include "tag_listing.h"
#include "tiff_builder.h"
#include "tool_run.h"

#include "lacewyn_test_paths.h"

#include <imgxio/convert.h>

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <regex>

namespace rdtif {
namespace {

using Bytes = std::vector<uint8_t>;
using test::run;
using test::ScratchDir;

// Loads the built plug-in afresh for each test and calls it through looked-up symbols, without
// linking against its entry points.
class Plugin : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves undefined functions at once, so a missing dependency fails here and
        // not in the middle of a test.
        handle_ = dlopen(LACEWYN_BIN_DIR "/rdtif.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, when the handle is null.
        if (handle_)
            dlclose(handle_);
    }
    // The cast trusts Fn to match the export's real signature; neither the compiler nor dlsym
    // compares them.
    template <class Fn> Fn entry(const char *name) {
        void *symbol = dlsym(handle_, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Fn>(symbol);
    }
    static Bytes bytesOf(const std::string &path) { return test::readFile(path); }

    // Reads image 0 through the read entry points in bands of `band` rows.
    int read(const Bytes &file, ConvImageParams &params, Bytes &rows, int band = 5) {
        // The stream lives for this call alone, so callers may look at the fields of params
        // afterwards but not use its stream pointer.
        MemoryStream stream(file);
        std::memset(&params, 0, sizeof params);
        params.stream = &stream;
        params.palette = params.palettePlanes;
        params.fixedOne = 1;
        int code = entry<RDReadHeaderFn>("RDReadHeader")(&params, nullptr, 0);
        if (code == 0) {
            // Plays imgxio's part between header and setup: it accepts the band mode and picks a
            // height no larger than the converter's limit.
            params.effectiveBandMode = params.bandMode;
            params.rowsPerBand = std::min(band, params.maxBandRows);
            code = entry<RDSetupReadingFn>("RDSetupReading")(&params);
            rows.assign(size_t(params.height) * size_t(params.bytesPerLine), 0);
            // The last band is cut to what remains: 12 rows in bands of 5 are read as 5, 5 and 2.
            // The first failing code ends the loop.
            for (int row = 0; code == 0 && row < params.height; row += params.rowsPerBand) {
                params.bandFirstRow = row;
                params.bandRows = std::min(params.rowsPerBand, params.height - row);
                code = entry<RDReadBandFn>("RDReadBand")(
                    &params, rows.data() + size_t(row) * size_t(params.bytesPerLine));
            }
        }
        // Runs after failures too. When the header was refused, converterState is still null from
        // the memset, and cleaning up must cope with that.
        entry<RDCleanUpFn>("RDCleanUp")(&params);
        EXPECT_EQ(params.converterState, nullptr);
        return code;
    }

    void *handle_ = nullptr;
};

// Pins the version, capabilities and texts imgxio gets, and that the named setup, writing and
// dialog symbols are not exported.
TEST_F(Plugin, DescribesItself) {
    EXPECT_EQ(entry<ConvGetVersionFn>("ConvGetVersion")(), 0x00010300u);
    ConvDllInfo info{};
    entry<ConvGetDllInfoFn>("ConvGetDllInfo")(&info, "");
    EXPECT_EQ(info.capabilities, 0x35u);
    EXPECT_STREQ(info.description, "TIFF Import Filter");
    EXPECT_STREQ(info.filterName, "TIFF Files");
    EXPECT_STREQ(info.extensionMask, "*.TIF");
    EXPECT_EQ(dlsym(handle_, "ConvSetup"), nullptr);
    EXPECT_EQ(dlsym(handle_, "WRSetupWriting"), nullptr);
    EXPECT_EQ(dlsym(handle_, "DetailsDlgProc"), nullptr);
}

TEST_F(Plugin, ProbesTheHeader) {
    auto check = entry<RDCheckFileFn>("RDCheckFile");
    // Eight bytes are a complete header in Motorola order: magic 42 and a first directory at
    // offset 8, which is already the end of this file. The probe must accept it, so opening may
    // not require a readable directory.
    MemoryStream good(Bytes{'M', 'M', 0, 42, 0, 0, 0, 8});
    EXPECT_EQ(check(&good, ""), 1);
    MemoryStream wrongMagic(Bytes{'I', 'I', 43, 0, 8, 0, 0, 0});
    EXPECT_EQ(check(&wrongMagic, ""), 0);
    MemoryStream empty(Bytes{});
    EXPECT_EQ(check(&empty, ""), 0);
    ConvImageParams params;
    Bytes rows;
    // The header that the probe answers with 0 has to give a proper code when it is read.
    EXPECT_EQ(read(Bytes{'I', 'I', 43, 0, 8, 0, 0, 0}, params, rows), kConvUnknownFormat);
}

// Each case spoils one thing in a valid picture, then checks the code from reading, the answer of
// the probe and the message text.
TEST_F(Plugin, RefusalTable) {
    using test::TiffBuilder;
    // Builds a new 4x3 picture of 8 bits on each call, 12 bytes of pixels, so the changes of one
    // case do not leak into the next.
    auto grey = [] { return TiffBuilder::grey(4, 3, 8, Bytes(12)); };
    Bytes wrongMagic = grey().build();
    wrongMagic[2] = 43;
    struct Case {
        const char *name;
        Bytes file;
        int code;
        const char *text; // for the reader's own codes
    };
    const Case cases[] = {
        {"magic 43", wrongMagic, kConvUnknownFormat, nullptr},
        {"width 32753", grey().longs(256, {32753}).build(), 26,
         "Bad or Missing TIFF Tag ImageWidth\rscan.tif"},
        {"LZW with FillOrder 2", grey().shorts(259, {5}).shorts(266, {2}).build(), 23,
         "LSB FillOrder supported only for CCITT compression\rscan.tif"},
        {"YCbCr 2, 1",
         grey().shorts(262, {6}).shorts(277, {3}).shorts(258, {8, 8, 8}).shorts(530, {2, 1}).build(), 34,
         "Subsampled YCbCr unsupported\rscan.tif"},
        {"compression 6", grey().shorts(259, {6}).build(), 27,
         "Unsupported Compression value 6 (0006h)\rscan.tif"},
    };
    auto errorString = entry<ConvGetErrorStringFn>("ConvGetErrorString");
    for (const Case &c : cases) {
        ConvImageParams params;
        Bytes rows;
        EXPECT_EQ(read(c.file, params, rows), c.code) << c.name;
        MemoryStream stream(c.file);
        // Only the wrong magic is refused this early. The probe also runs between the refusal and
        // the request for its text: it succeeds for the cases that have a text, so the recorded
        // tag and value that the message needs survive it.
        EXPECT_EQ(entry<RDCheckFileFn>("RDCheckFile")(&stream, ""), c.code == kConvUnknownFormat ? 0 : 1)
            << c.name;
        if (c.text) {
            char text[kConvErrorTextSize];
            // The value 6 in the compression message is not passed in here; it comes from the
            // record the failed read left on this thread.
            const int length = errorString(c.code, "scan.tif", "", text);
            EXPECT_STREQ(text, c.text) << c.name;
            EXPECT_EQ(length, int(std::strlen(c.text))) << c.name;
        }
    }
    char text[kConvErrorTextSize];
    // A code without a message of its own gets the general text, still followed by a carriage
    // return and the title.
    errorString(99, "scan.tif", "", text);
    EXPECT_STREQ(text, "Unknown TIFF Reader Error\rscan.tif");
    // A title too long for the buffer is cut so that text and terminator fill it exactly.
    const std::string longTitle(300, 'n');
    EXPECT_EQ(errorString(17, longTitle.c_str(), "", text), kConvErrorTextSize - 1);
}

// Null params and a null state must both be accepted by the cleanup, while setup without a session
// is refused with code 16, the unknown error.
TEST_F(Plugin, CleanUpCopesWithNoState) {
    ConvImageParams params{};
    entry<RDCleanUpFn>("RDCleanUp")(&params);
    entry<RDCleanUpFn>("RDCleanUp")(nullptr);
    EXPECT_EQ(entry<RDSetupReadingFn>("RDSetupReading")(&params), 16);
}

TEST_F(Plugin, StreamErrorsBecomeUnexpectedEnd) {
    // Every read throws, so the very first access to the file fails inside the plug-in. The
    // exception has to be turned into code 17 there and not reach this test.
    struct FailingStream : MemoryStream {
        using MemoryStream::MemoryStream;
        uint32_t Read(void *, uint32_t) override {
            throw CImpExp_FileException(CImpExp_FileException::kHardIO, 5, "x");
        }
    };
    FailingStream stream(Bytes(64));
    int count = 0, firstOnly = 1;
    EXPECT_EQ(entry<RDGetImageCountFn>("RDGetImageCount")(&stream, "", &count, &firstOnly), 17);
}

// Picks the compared fields out of tiffinfo's text. The first match wins, so the text must hold a
// single directory; a field that is not found is left out of the map.
std::map<std::string, std::string> tiffinfoFields(const std::string &text) {
    std::map<std::string, std::string> fields;
    const std::regex width(R"(Image Width: (\d+) Image Length: (\d+))");
    std::smatch m;
    if (std::regex_search(text, m, width)) {
        fields["width"] = m[1];
        fields["height"] = m[2];
    }
    for (const char *key : {"Bits/Sample", "Samples/Pixel", "Compression Scheme"}) {
        const std::regex line(std::string(key) + R"(: ([^\n]+))");
        if (std::regex_search(text, m, line))
            fields[key] = m[1];
    }
    return fields;
}

// Joins three pictures of different size and depth into one file and uses tiffinfo's description
// of each directory as the reference.
TEST_F(Plugin, ImageCountAndInfoAgreeWithTiffinfo) {
    if (!test::haveTool("tiffcp") || !test::haveTool("tiffinfo") || !test::haveTool("convert"))
        GTEST_SKIP();
    ScratchDir dir;
    run("convert -size 31x17 gradient:red-blue -depth 8 -compress none " + (dir / "a.tif"));
    run("convert -size 13x9 gradient:black-white -colorspace Gray -depth 16 -compress lzw " +
        (dir / "b.tif"));
    run("convert -size 40x12 pattern:checkerboard -monochrome -compress none " + (dir / "c.tif"));
    bool ok = false;
    run("tiffcp " + (dir / "a.tif") + " " + (dir / "b.tif") + " -c packbits " + (dir / "c.tif") + " " +
            (dir / "out.tif"),
        &ok);
    ASSERT_TRUE(ok);
    // One stream serves all the calls below. Each entry point wraps it in a new source that does
    // its own seeking, so where the last call left it does not matter.
    MemoryStream stream(bytesOf(dir / "out.tif"));
    // firstOnly starts at 1 so that the 0 expected below proves the call wrote it.
    int count = 0, firstOnly = 1;
    ASSERT_EQ(entry<RDGetImageCountFn>("RDGetImageCount")(&stream, "", &count, &firstOnly), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(firstOnly, 0);
    const std::string info = run("tiffinfo " + (dir / "out.tif") + " 2>/dev/null");
    std::vector<std::string> directories;
    // Cuts the output at the directory headings: a piece runs up to the next heading, the last one
    // to the end, where at becomes npos and stops the loop.
    for (size_t at = info.find("=== TIFF directory"); at != std::string::npos;) {
        const size_t next = info.find("=== TIFF directory", at + 1);
        directories.push_back(info.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(directories.size(), 3u);
    // tiffinfo's scheme names against the plug-in's; uncompressed pictures have an empty name. A
    // scheme outside this table makes at() throw and so fails the test.
    const std::map<std::string, std::string> names = {{"None", ""}, {"LZW", "LZW"}, {"PackBits", "PackBits"}};
    for (int image = 0; image < 3; ++image) {
        ConvImageInfo described{};
        ASSERT_EQ(entry<RDGetImageInfoFn>("RDGetImageInfo")(&stream, image, "", &described), 0);
        auto fields = tiffinfoFields(directories[size_t(image)]);
        EXPECT_EQ(std::to_string(described.width), fields["width"]) << image;
        EXPECT_EQ(std::to_string(described.height), fields["height"]) << image;
        // tiffinfo gives bits per sample, the plug-in bits per pixel: 8 bits in 3 samples must be
        // reported as 24.
        EXPECT_EQ(described.bitsPerPixel,
                  std::stoi(fields["Bits/Sample"]) * std::stoi(fields["Samples/Pixel"]))
            << image;
        EXPECT_EQ(std::string(described.compression), names.at(fields["Compression Scheme"])) << image;
        EXPECT_STREQ(described.formatName, "TIFF");
        EXPECT_EQ(described.hasDetails, 1);
    }
    ConvImageInfo beyond{};
    // Images are counted from 0, so 3 is the first index past the end of this file.
    EXPECT_EQ(entry<RDGetImageInfoFn>("RDGetImageInfo")(&stream, 3, "", &beyond), kConvWrongImage);
}

// Calls the listing builder directly, without loading the plug-in, and compares its directory
// offsets and plain numbers with tiffdump's.
TEST(ListingAgainstTiffdump, OffsetsAndSingleValuesAgree) {
    if (!test::haveTool("tiffcp") || !test::haveTool("tiffdump") || !test::haveTool("convert"))
        GTEST_SKIP();
    ScratchDir dir;
    run("convert -size 31x17 gradient:red-blue -depth 8 -compress none " + (dir / "a.tif"));
    // Naming the same picture twice gives a file with two directories, so the step from one to the
    // next is covered as well.
    run("tiffcp -c lzw:2 -r 5 " + (dir / "a.tif") + " " + (dir / "a.tif") + " " + (dir / "two.tif"));
    const Bytes file = test::readFile(dir / "two.tif");
    MemorySource source(file);
    const std::string listing = buildTagListing(source, "two.tif").value();
    const std::string dump = run("tiffdump " + (dir / "two.tif"));

    std::vector<unsigned long> dumpOffsets, listedOffsets;
    const std::regex dumpDirectory(R"(Directory \d+: offset (\d+))");
    for (std::sregex_iterator it(dump.begin(), dump.end(), dumpDirectory), end; it != end; ++it)
        dumpOffsets.push_back(std::stoul((*it)[1]));
    const std::regex listedDirectory(R"(Image Directory #\d+ at ([0-9A-F]{8}))");
    // The listing writes offsets as eight hexadecimal digits and tiffdump's are matched as
    // decimal, so both are turned into numbers before they are compared.
    for (std::sregex_iterator it(listing.begin(), listing.end(), listedDirectory), end; it != end; ++it)
        listedOffsets.push_back(std::stoul((*it)[1], nullptr, 16));
    EXPECT_EQ(listedOffsets, dumpOffsets);
    ASSERT_EQ(dumpOffsets.size(), 2u);

    // Entries with one SHORT or LONG value: tiffdump's "Name (tag) TYPE (n) 1<value>".
    const std::regex dumpEntry(R"(\((\d+)\) (SHORT|LONG) \(\d\) 1<(\d+)>)");
    std::vector<std::pair<int, std::string>> dumped;
    for (std::sregex_iterator it(dump.begin(), dump.end(), dumpEntry), end; it != end; ++it)
        dumped.emplace_back(std::stoi((*it)[1]), (*it)[3]);
    // Makes sure the pattern still fits tiffdump's output; with no matches the loop below would
    // pass without checking anything.
    ASSERT_GE(dumped.size(), 10u);
    for (const auto &[tag, value] : dumped) {
        if (tag == 259 || tag == 262 || tag == 284 || tag == 296 || tag == 317 || tag == 274 || tag == 338)
            continue; // listed by value name
        // Tags outside this table give an empty name and are skipped.
        const std::string name = tag == 256   ? "ImageWidth"
                                 : tag == 257 ? "ImageLength"
                                 : tag == 277 ? "SamplesPerPixel"
                                 : tag == 278 ? "RowsPerStrip"
                                 : tag == 258 ? "BitsPerSample"
                                              : "";
        if (name.empty())
            continue;
        char expected[80];
        // The listing pads names to 26 columns, so "ImageWidth" is followed by 16 spaces and then
        // the colon.
        std::snprintf(expected, sizeof expected, "%-26s: ", name.c_str());
        // The line end closes the match, so an expected 31 does not accept a listed 310. The type
        // may be SHORT or LONG, as it is not compared with the dump's.
        const std::regex listed(std::string(expected) + R"((SHORT|LONG) )" + value + "\r\n");
        EXPECT_TRUE(std::regex_search(listing, listed)) << name << " " << value;
    }
}

// Builds the dialog without showing it and checks its contents, which needs a widget application
// but no event loop.
TEST(DetailsDialog, ShowsTheListingReadOnlyInAFixedFont) {
    int argc = 1;
    char name[] = "rdtif_tests";
    char *argv[] = {name, nullptr};
    // Qt keeps references to argc and argv, so they are declared first and outlive the
    // application. It ends with this test, which matters to the plug-in test below that starts
    // without one.
    QApplication app(argc, argv);
    auto dialog = makeDetailsDialog(nullptr, "File: a.tif\r\nByteOrder: Intel\r\n");
    // The text field is found by its object name, so renaming it in the dialog breaks this lookup.
    auto *text = dialog->findChild<QPlainTextEdit *>(QStringLiteral("100"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    // QPlainTextEdit takes the listing's CR LF pairs as single line breaks and returns them as
    // plain newlines.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("File: a.tif\nByteOrder: Intel\n"));
    EXPECT_EQ(text->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("TIFF Tags"));
}

// The About box and the tags window come from the windows' own module, loaded only when one is
// shown; with a widget application each opens modal and closes by its button.
TEST_F(Plugin, WindowsOpenFromTheirOwnModuleOnlyWhenShown) {
    const std::string windows = LACEWYN_BIN_DIR "/rdtif_windows.so";
    // RTLD_NOLOAD loads nothing: it gives a handle if the module is already in the process and
    // null if not, which makes it a probe.
    EXPECT_EQ(dlopen(windows.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    MemoryStream stream(test::TiffBuilder::grey(3, 2, 8, Bytes(6, 0x80)).build());
    ConvImageInfo info{};
    std::strcpy(info.fileTitle, "a.tif");
    // Without a widget application nothing can be shown, and nothing is loaded for it.
    EXPECT_EQ(entry<ConvAboutFn>("ConvAbout")(nullptr), 0);
    EXPECT_EQ(entry<RDShowDetailsFn>("RDShowDetails")(nullptr, &stream, "", &info), 0);
    // Neither call above may have brought the module in, though both returned 0.
    EXPECT_EQ(dlopen(windows.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    int argc = 1;
    char name[] = "rdtif_tests";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    std::vector<QString> shown;
    // Has to be called before the entry point that opens a window, because that call blocks until
    // the window closes. The zero timer fires once the window's own event loop runs, notes the
    // title and text, and closes it.
    const auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            // The About window is a message box and the tags window holds a text field; whichever
            // is found supplies the text.
            auto *box = qobject_cast<QMessageBox *>(modal);
            auto *text = modal->findChild<QPlainTextEdit *>(QStringLiteral("100"));
            shown.push_back(modal->windowTitle() + " | " +
                            (box    ? box->text()
                             : text ? text->toPlainText()
                                    : ""));
            // Closing ends the modal loop, which lets the waiting entry point return to the test.
            modal->close();
        });
    };
    closeWhenShown();
    EXPECT_EQ(entry<ConvAboutFn>("ConvAbout")(nullptr), 0);
    closeWhenShown();
    EXPECT_EQ(entry<RDShowDetailsFn>("RDShowDetails")(nullptr, &stream, "", &info), 0);
    // Two entries show that both windows really opened; a fatal check, since the lines below index
    // them.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], QStringLiteral("About rdtif | TIFF Import Filter"));
    // The name in the first line travelled from info.fileTitle through RDShowDetails into the
    // listing.
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("TIFF Tags | File: a.tif\n"))) << shown[1].toStdString();
    void *loaded = dlopen(windows.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    // A successful probe adds a reference to the module, which is given back here.
    if (loaded)
        dlclose(loaded);
}

} // namespace
} // namespace rdtif
