// Both filter plug-ins as the host sees them: what registers, in which groups, what they export,
// runs against ImageMagick, and the scatter filter's sequence across runs and loads.
#include "filter_host.h"

#include <QCryptographicHash>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <set>

namespace linflt::testing {
namespace {

namespace fs = std::filesystem;

// Each line of nm holds an address, a kind and a name. Names with a leading underscore are
// dropped, which removes mangled C++ names and the linker's own symbols. If nm can't be started
// the set is empty, and the comparison with the expected names fails.
std::set<std::string> DefinedExports(const std::string &library) {
    std::set<std::string> names;
    FILE *pipe = popen(("nm -D --defined-only " + library).c_str(), "r");
    if (!pipe)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        // The widths in the format are one below the buffer sizes, which leaves room for the
        // closing zero.
        char address[64], kind[8], name[400];
        if (std::sscanf(line, "%63s %7s %399s", address, kind, name) == 3 && name[0] != '_')
            names.insert(name);
    }
    pclose(pipe);
    return names;
}

class Plugins : public FilterHost {
protected:
    std::vector<std::pair<std::string, std::string>> Registered() {
        std::vector<std::pair<std::string, std::string>> tools;
        for (int slot = 1; slot <= VXGetRegToolNumber(site_); ++slot) {
            // Slots are counted from 0 in this call, and what comes back is the tool's number, the
            // key for the two lookups below.
            const int number = VXGetRegToolItem(site_, static_cast<uint16_t>(slot - 1));
            char name[64] = {}, group[64] = {};
            VXGetRegToolIDName(site_, number, name, sizeof name);
            // The key argument takes a number or a name, and the constant after it says which; the
            // number has to be wrapped to pass as a key.
            VXGetRegToolGroupName(site_, kvapi::KvToolKey(number), kKvKeyNumber, group, sizeof group);
            tools.emplace_back(name, group);
        }
        return tools;
    }
};

TEST_F(Plugins, RegisterThirteenToolsInTheirGroups) {
    Start();
    // The comparison includes the order: twelve tools of linflt as they register, then the one of
    // the focus plug-in.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"hand_drawing", ":1\\&Special Effects"},    {"tornado_drawing", ":1\\&Special Effects"},
        {"facetted_effect", ":1\\&Special Effects"}, {"mosaic_effect", ":1\\&Special Effects"},
        {"emboss_effect", ":1\\&Special Effects"},   {"graham_filt", ":5\\&Processings"},
        {"outline_filt", ":5\\&Processings"},        {"minimum_effect", ":5\\&Processings"},
        {"maximum_effect", ":5\\&Processings"},      {"median_filt", ":5\\&Processings"},
        {"sharp_filt", ":5\\&Processings"},          {"heavysharp_filt", ":5\\&Processings"},
        {"kv_focus", ":1\\&Special Effects"}};
    EXPECT_EQ(Registered(), expected);
    // The averaging filter has exports of its own but is not registered; a number of 0 or below
    // means that the name is unknown.
    EXPECT_LE(VXGetRegToolIDNumber(site_, "smooth_simp"), 0);
}

TEST_F(Plugins, ATakenNameLeavesOnlyThatToolOut) {
    // The order matters: the test library takes the name sharp_filt before linflt asks for it. One
    // tool from it and eleven from linflt make twelve.
    Start({"linflt_test_sharp_first.so", "linflt.so"});
    const auto tools = Registered();
    ASSERT_EQ(tools.size(), 12u);
    EXPECT_EQ(tools[0].first, "sharp_filt");
    char library[512] = {};
    VXGetRegToolDLLName(site_, "sharp_filt", kKvKeyName, library, sizeof library);
    EXPECT_NE(std::string(library).find("linflt_test_sharp_first"), std::string::npos);
    // heavysharp_filt registers after sharp_filt, so finding it proves that linflt went on after
    // the refusal.
    for (const char *name : {"hand_drawing", "median_filt", "heavysharp_filt"})
        EXPECT_GT(VXGetRegToolIDNumber(site_, name), 0) << name;
}

TEST(PluginExports, AreTheEntryPointsAndTablesOnly) {
    std::set<std::string> linflt = {"ToolEntryPoint",     "KvModuleStrings",     "KvModuleDialogs",
                                    "SmoothTerminate",    "SmoothGetParameter",  "SmoothSetParameter",
                                    "SmoothProcessBegin", "SmoothPreprocessRow", "SmoothSetPoint",
                                    "SmoothProcessEnd",   "ToolDlgProc",         "DummyDlgProc",
                                    "EmbossDlgProc"};
    // 13 names with two exports each, added to the 13 above, make 39. Sets are compared whole, so
    // an extra export fails just as a missing one does.
    for (const char *tool : {"Smooth", "HandDraw", "Tornado", "Facetted", "Mosaic", "Emboss", "Graham",
                             "Outline", "Minimum", "Maximum", "Median", "Sharp", "HeavySharp"}) {
        linflt.insert(std::string(tool) + "Help");
        linflt.insert(std::string(tool) + "Init");
    }
    EXPECT_EQ(DefinedExports(PluginPath("linflt.so")), linflt);
    const std::set<std::string> fcstool = {"ToolEntryPoint",    "KvModuleStrings",  "KvModuleDialogs",
                                           "ToolHelp",          "ToolInit",         "ToolTerminate",
                                           "ToolGetParameter",  "ToolSetParameter", "ToolProcessBegin",
                                           "ToolPreprocessRow", "ToolProcessEnd",   "FocusDlgProc"};
    EXPECT_EQ(DefinedExports(PluginPath("fcstool.so")), fcstool);
}

// kvtoolrun against ImageMagick's -statistic: whole picture and a rectangle on the edge, at the
// default 3 x 3 and at 5 x 5 from the profile.
class CrossCheck : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("linflt_cross_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // The plasma picture may differ from run to run, which does no harm because both sides of
        // a comparison start from this one file. If it can't be made, the test body is skipped.
        ASSERT_EQ(Run("convert -size 301x203 plasma:fractal -depth 8 " + Path("a.ppm")), 0);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void WriteIni(int size) {
        std::ofstream(dir_ / "h.INI") << "[TOOLS]\nTOOLNUMBER=1\nTOOL0=" << PluginPath("linflt.so")
                                      << "\n[LINEAR]\nFilterX=" << size << "\nFilterY=" << size << "\n";
        // Removes what a run with the previous size may have left; a missing file is no error.
        fs::remove(dir_ / "c.DDT");
    }
    std::string Path(const std::string &name) const { return (dir_ / name).string(); }
    static int Run(const std::string &command) { return std::system((command + " >/dev/null 2>&1").c_str()); }
    std::string Differing(const std::string &a, const std::string &b) const {
        // compare writes the count of differing pixels to the error stream, so it needs its own
        // redirection and can't go through Run. Its exit status is nonzero for mere differences
        // and is ignored. If it fails, the text is not "0" and the test fails.
        std::system(("compare -metric AE " + Path(a) + " " + Path(b) + " null: 2>" + Path("ae.txt")).c_str());
        std::ifstream result(Path("ae.txt"));
        std::string differing;
        result >> differing;
        return differing;
    }

    fs::path dir_;
};

TEST_F(CrossCheck, MinimumAndMaximumMatchImageMagickStatistic) {
    struct Case {
        const char *tool, *statistic;
        int size;
    };
    for (const Case &c : {Case{"minimum_effect", "Minimum", 3}, Case{"maximum_effect", "Maximum", 3},
                          Case{"minimum_effect", "Minimum", 5}, Case{"maximum_effect", "Maximum", 5}}) {
        WriteIni(c.size);
        const std::string size = std::to_string(c.size) + "x" + std::to_string(c.size);
        // Ends with a space, because each use appends the output file and, for a selection, its
        // rectangle.
        const std::string run = std::string(LACEWYN_BIN_DIR) + "/kvtoolrun " + Path("h.INI") + " " +
                                Path("c.DDT") + " " + c.tool + " " + Path("a.ppm") + " ";
        ASSERT_EQ(Run(run + Path("b.ppm")), 0) << c.tool;
        ASSERT_EQ(
            Run("convert " + Path("a.ppm") + " -statistic " + c.statistic + " " + size + " " + Path("m.ppm")),
            0);
        EXPECT_EQ(Differing("b.ppm", "m.ppm"), "0") << c.tool << " " << size << " whole";
        // A rectangle on the right edge: inside it ImageMagick's whole-picture result, outside the original.
        ASSERT_EQ(Run(run + Path("e.ppm") + " 221 40 80 120"), 0);
        // The rectangle ends at 221 + 80 = 301, the right edge. The crop comes from the whole
        // filtered picture, so the tool has to read neighbours outside its selection to match.
        // +repage drops the crop's offset, and -geometry then puts it back in place.
        ASSERT_EQ(Run("convert " + Path("m.ppm") + " -crop 80x120+221+40 +repage " + Path("crop.ppm")), 0);
        ASSERT_EQ(Run("convert " + Path("a.ppm") + " " + Path("crop.ppm") + " -geometry +221+40 -composite " +
                      Path("me.ppm")),
                  0);
        EXPECT_EQ(Differing("e.ppm", "me.ppm"), "0") << c.tool << " " << size << " edge";
    }
}

// The scatter filter's numbers continue from run to run while the plug-in stays loaded and start
// again from 1 when it is loaded anew.
class ScatterSequence : public FilterHost {
protected:
    std::string Digest() {
        // The same seed gives the same picture each time, so two digests differ only through the
        // scatter numbers.
        KvWA2000::Ptr<KvWA2000::WA> picture = RandomWA(16, 64, 48, 5);
        KV_TOOL *tool = Tool("tornado_drawing");
        EXPECT_EQ(RunInPlace(tool, picture.get(), {0, 0, 64, 48}), 0);
        const std::vector<uint8_t> bytes = Bytes(*picture);
        // The view doesn't copy, so bytes has to live until the hash is done.
        return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                        QCryptographicHash::Sha1)
            .toHex()
            .toStdString();
    }
};

TEST_F(ScatterSequence, FirstRunAfterLoadRepeats) {
    const std::string linflt = PluginPath("linflt.so");
    // RTLD_NOLOAD only asks whether the library is loaded and never loads it. An earlier user in
    // this process would already have moved the sequence on.
    ASSERT_EQ(dlopen(linflt.c_str(), RTLD_NOLOAD | RTLD_NOW), nullptr) << "loaded before the test";
    Start({"linflt.so"});
    const std::string first = Digest();
    // Pins picture, filter and sequence together: a change to any of them that alters the pixels
    // gives another digest.
    EXPECT_EQ(first, "79c7affb43b24a5cae75717097b5ff069fcb3a76");
    EXPECT_NE(Digest(), first);
    Stop();
    // The sequence lives as long as the loaded library, so a handle still open here would make the
    // last comparison fail.
    ASSERT_EQ(dlopen(linflt.c_str(), RTLD_NOLOAD | RTLD_NOW), nullptr) << "still loaded";
    Start({"linflt.so"});
    EXPECT_EQ(Digest(), first);
}

} // namespace
} // namespace linflt::testing
