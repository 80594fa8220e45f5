/*
 * Tests how converter libraries are registered, chosen for a file, listed for dialogs and quoted
 * in error reports. A ScriptedModule stands for a shared library whose behaviour a test changes
 * through the arrow operator. Tests either load a Registry of their own from a written CONVERT.INI
 * or call UseConverters, which sets up the one that TheRegistry returns and the ImExp functions
 * work on. Descriptive fields are filled in before UseConverters, while a content check can be
 * swapped between calls.
 */
#include "support/test_support.h"

#include "../src/file_stream.h"
#include "../src/reader_choice.h"
#include "../src/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>

namespace imgxio::test {
namespace {

TEST(Registry, KeepsPassingLibrariesAndSavesThemRenumbered) {
    ScriptedModule a("scripted_alpha"), b("scripted_beta"), g("scripted_gamma");
    std::string dir = MakeTempDir();
    // Key 1 is absent, one library does not exist and another is refused. Neither the gap nor the
    // failures stop the entries after them from loading.
    WriteText(dir + "/CONVERT.INI",
              "[Settings]\nSaveDir=/x\n[Converters]\n0=" + a.Path() +
                  "\n2=scripted_beta.so\n3=missing.so\n4=scripted_old.so\n5=" + g.Path() + "\n");
    Registry registry;
    // The arguments are the shipped file, the folder that bare library names are resolved against,
    // and the per-user file that changes are written to.
    registry.Load(dir + "/CONVERT.INI", BinDir(), dir + "/user/CONVERT.INI");
    ASSERT_EQ(registry.Converters().size(), 3u);
    EXPECT_EQ(registry.Converters()[1].path, BinDir() + "/scripted_beta.so");
    EXPECT_STREQ(registry.Converters()[2].info.description, "gamma");
    // The search ignores case and returns an index into Converters(), or -1 if no description
    // matches.
    EXPECT_EQ(registry.FindByDescription("BETA"), 1);
    EXPECT_EQ(registry.FindByDescription("delta"), -1);
    ASSERT_TRUE(registry.Save());
    // Keys 0, 2 and 5 become 0, 1 and 2, the bare beta name is saved as its full path, and the
    // unrelated Settings section is carried over.
    EXPECT_EQ(ReadText(dir + "/user/CONVERT.INI"), "[Settings]\nSaveDir=/x\n[Converters]\n0=" + a.Path() +
                                                       "\n1=" + b.Path() + "\n2=" + g.Path() + "\n");
    // The shipped file stays as it was.
    EXPECT_NE(ReadText(dir + "/CONVERT.INI").find("4=scripted_old.so"), std::string::npos);
    EXPECT_EQ(registry.IniPath(), dir + "/user/CONVERT.INI");
}

// Converters the user's files name load only from imgxio's folder or the per-user plug-in
// folder, and only from there can one be installed.
TEST(Registry, ConvertersOutsideThePluginFoldersAreNeitherLoadedNorInstalled) {
    ScriptedModule a("scripted_alpha");
    const std::string dir = MakeTempDir();
    // XDG_DATA_HOME has to be set in the test environment, because the result of getenv goes
    // straight into a path.
    const std::filesystem::path userPlugins =
        std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "lacewyn/plugins";
    std::filesystem::create_directories(userPlugins);
    // Both copies come from the same working library, so the folder is what decides which one
    // loads.
    std::filesystem::copy_file(a.Path(), dir + "/elsewhere.so");
    std::filesystem::copy_file(a.Path(), userPlugins / "mine.so");
    WriteText(dir + "/CONVERT.INI", "[Converters]\n0=" + dir + "/elsewhere.so\n1=../scripted_beta.so\n2=" +
                                        (userPlugins / "mine.so").string() + "\n3=scripted_gamma.so\n");
    Registry registry;
    registry.Load(dir + "/CONVERT.INI", BinDir(), dir + "/user/CONVERT.INI");
    // Entries 2 and 3 are left and move up to indexes 0 and 1.
    ASSERT_EQ(registry.Converters().size(), 2u);
    EXPECT_EQ(registry.Converters()[0].path, (userPlugins / "mine.so").string());
    EXPECT_EQ(registry.Converters()[1].path, BinDir() + "/scripted_gamma.so");
    // A refused install must leave the list as it was, which the size check below confirms.
    EXPECT_FALSE(registry.Install(dir + "/elsewhere.so", 0));
    EXPECT_EQ(registry.Converters().size(), 2u);
}

TEST(Registry, MissingFileGivesAnEmptyRegistry) {
    Registry registry;
    std::string dir = MakeTempDir();
    registry.Load(dir + "/CONVERT.INI", BinDir(), dir + "/user.ini");
    EXPECT_TRUE(registry.Converters().empty());
}

TEST(Registry, SettingsGoToTheUserFileAndUnstorableValuesAreRefused) {
    std::string dir = MakeTempDir();
    WriteText(dir + "/CONVERT.INI", "[Settings]\nSaveDir=\"/a b\"\n");
    Registry registry;
    registry.Load(dir + "/CONVERT.INI", BinDir(), dir + "/user/CONVERT.INI");
    // Section and key are found regardless of case, and the quotes around the stored value are
    // removed.
    EXPECT_EQ(registry.Setting("settings", "savedir"), "/a b");
    // Written out as it is, this value would end its own line and start a Converters section
    // naming a library. It is refused before any user file is created.
    EXPECT_FALSE(registry.SetSetting("Settings", "SaveDir", "/x\n[Converters]\n0=evil.so"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/user/CONVERT.INI"));
    // A setting is written at once, with no call to Save, and the shipped file keeps its old
    // value.
    ASSERT_TRUE(registry.SetSetting("Settings", "SaveDir", "/c"));
    EXPECT_EQ(ReadText(dir + "/user/CONVERT.INI"), "[Settings]\nSaveDir=/c\n");
    EXPECT_EQ(ReadText(dir + "/CONVERT.INI"), "[Settings]\nSaveDir=\"/a b\"\n");
}

TEST(Registry, InstallNeedsADirectionAndRemoveRewrites) {
    ScriptedModule a("scripted_alpha"), b("scripted_beta");
    b->version = 0x0300; // no direction bits
    // UseConverters returns the folder of the configuration it wrote, which is needed below to
    // find the user file.
    std::string dir = UseConverters({a.Path()});
    Registry &registry = TheRegistry();
    EXPECT_FALSE(registry.Install(b.Path(), 0));
    // The version with bit 0x20000 added, which is enough of a direction for Install to accept the
    // library.
    b->version = 0x20300;
    EXPECT_TRUE(registry.Install(b.Path(), 0));
    // Installing at 0 puts beta ahead of alpha, so Remove(0) takes beta out again and alpha is
    // written back under key 0.
    EXPECT_STREQ(registry.Converters()[0].info.description, "beta");
    registry.Remove(0);
    EXPECT_EQ(ReadText(dir + "/user/CONVERT.INI"), "[Converters]\n0=" + a.Path() + "\n");
}

TEST(Registry, ConverterStringsAreTerminated) {
    ScriptedModule a("scripted_alpha");
    // Both arrays are filled to the last byte with no terminator, so strlen on the raw fields
    // would run past them. The registry's copy gives up the last character for a zero.
    std::memset(a->info.description, 'x', sizeof a->info.description);
    std::memset(a->info.extensionMask, 'y', sizeof a->info.extensionMask);
    UseConverters({a.Path()});
    const ConvDllInfo &info = TheRegistry().Converters().at(0).info;
    EXPECT_EQ(std::strlen(info.description), sizeof info.description - 1);
    EXPECT_EQ(std::strlen(info.extensionMask), sizeof info.extensionMask - 1);
}

TEST(ExtensionMatch, PatternsAndCase) {
    // The last dot must belong to the file name, not to a folder, and a name without a dot fails
    // even *.* here. A question mark stands for exactly one character, so a.jg does not match
    // *.J?G, and *. matches an empty extension.
    struct Case {
        const char *name;
        const char *mask;
        bool expected;
    } cases[] = {
        {"picture.tif", "*.TIF", true},
        {"picture.tiff", "*.TIF", false},
        {"picture.tiff", "*.TIF;*.TIFF", true},
        {"dir.old/file", "*.OLD", false},
        {"a.jpeg", "*.JP*", true},
        {"a.jpg", "*.J?G", true},
        {"a.jg", "*.J?G", false},
        {"noext", "*.*", false},
        {"x.PnG", "*.BMP;*.png", true},
        {"x.", "*.", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtensionMatches(std::string(c.name), c.mask), c.expected) << c.name << " " << c.mask;
    EXPECT_TRUE(ExtensionMatches(std::wstring(L"picture.Tif"), "*.TIF"));
    // Whole wide characters: U+0154 has the low byte of "T" but is another letter.
    EXPECT_FALSE(ExtensionMatches(std::wstring(L"picture.\u0154IF"), "*.TIF"));
}

// Gives the tests three readers at indexes 0, 1 and 2: alpha for TIF and beta for BMP, both able
// to probe content, and gamma, which cannot probe.
class ReaderChoice : public ::testing::Test {
protected:
    void SetUp() override {
        a->info.capabilities = kConvReader | kConvProbe;
        std::snprintf(a->info.extensionMask, sizeof a->info.extensionMask, "*.TIF");
        b->info.capabilities = kConvReader | kConvProbe;
        std::snprintf(b->info.extensionMask, sizeof b->info.extensionMask, "*.BMP");
        g->info.capabilities = kConvReader; // no probe
        UseConverters({a.Path(), b.Path(), g.Path()});
        dir = MakeTempDir();
    }
    // Writes a small file under the given name, opens it and returns the chosen index, or -1 for
    // none. A folder part in the name is created first, one level deep; mkdir may fail harmlessly
    // if it is already there.
    int Choose(const std::string &name, int preferred = -1) {
        std::string path = dir + "/" + name;
        if (name.find('/') != std::string::npos)
            ::mkdir((dir + "/" + name.substr(0, name.find('/'))).c_str(), 0700);
        WriteText(path, "data");
        CImExp_FileStream stream;
        EXPECT_TRUE(stream.OpenRead(path));
        return ChooseReader(TheRegistry(), stream, path, preferred);
    }
    ScriptedModule a{"scripted_alpha"}, b{"scripted_beta"}, g{"scripted_gamma"};
    std::string dir;
};

TEST_F(ReaderChoice, ExtensionThenContent) {
    EXPECT_EQ(Choose("picture.tif"), 0);
    // A check that returns 0 refuses the file. Beta has no check set and would accept it, yet is
    // not asked.
    a->check = [](IOStream *) { return 0; };
    EXPECT_EQ(Choose("picture.tif"), -1); // a matching mask rules out content probing
    a->check = nullptr;
    // With beta refusing, a result of 0 can come only from alpha's probe, as neither name below
    // matches a mask.
    b->check = [](IOStream *) { return 0; };
    EXPECT_EQ(Choose("picture.tiff"), 0); // by content
    EXPECT_EQ(Choose("dir.old/file"), 0);
    EXPECT_EQ(Choose("picture.png", 2), 2); // preferred without probe: not looked at
    // Alpha and beta now both refuse, and gamma cannot recognise content, so without a preference
    // there is no reader.
    a->check = [](IOStream *) { return 0; };
    EXPECT_EQ(Choose("picture.png"), -1);
}

TEST_F(ReaderChoice, FindReaderReportsTheDescription) {
    std::string path = dir + "/x.bmp";
    WriteText(path, "data");
    // The name goes in as the preferred description and comes back as the chosen one. GAMMA is
    // matched without case and wins over the BMP mask; an unknown name leaves the choice to the
    // extension, which gives beta.
    char name[128] = "GAMMA";
    EXPECT_EQ(FindReader(path.c_str(), name), 1);
    EXPECT_STREQ(name, "gamma");
    std::strcpy(name, "nothing");
    EXPECT_EQ(FindReader(path.c_str(), name), 1);
    EXPECT_STREQ(name, "beta");
    EXPECT_EQ(FindReader((dir + "/missing.bmp").c_str(), nullptr), 0);
}

TEST(FormatLists, MeasureFillAndTruncate) {
    ScriptedModule a("scripted_alpha"), b("scripted_beta");
    a->info.capabilities = kConvReader;
    b->info.writerFormats = 0x4;
    UseConverters({a.Path(), b.Path()});
    // The length is passed because the text holds zero bytes: 12 + 8 for alpha and 11 + 7 for beta
    // make 38.
    const std::string all = std::string("alpha Files\0*.alpha\0beta Files\0*.beta\0", 38);
    // A null buffer asks for the size needed, including the zero that ends the list, hence 39.
    // With a buffer the result is the number of formats written.
    int total = ImExp_FillReadFormatsInfo(nullptr, 0);
    EXPECT_EQ(total, static_cast<int>(all.size()) + 1);
    std::vector<char> buffer(static_cast<size_t>(total), 0);
    EXPECT_EQ(ImExp_FillReadFormatsInfo(buffer.data(), static_cast<unsigned>(total)), 2);
    EXPECT_EQ(std::string(buffer.data(), all.size()), all);
    std::fill(buffer.begin(), buffer.end(), 0);
    // One character short, beta's pair is left out whole instead of being cut, and the closing
    // zero moves to offset 20, right after alpha's pair.
    EXPECT_EQ(ImExp_FillReadFormatsInfo(buffer.data(), static_cast<unsigned>(total - 1)), 1);
    EXPECT_EQ(buffer[20], 0);
    std::vector<wchar_t> wide(static_cast<size_t>(total), 0);
    EXPECT_EQ(ImExp_FillReadFormatsInfoW(wide.data(), static_cast<unsigned>(total)), 2);
    EXPECT_EQ(std::wstring(wide.data()), L"alpha Files");
    // Beta alone can write, so the size is its 18 characters plus the closing zero. A format it
    // does not write leaves just that zero, and 3 is rejected as a format with 0.
    EXPECT_EQ(ImExp_FillSaveFormatsInfo(nullptr, 0), 19);
    EXPECT_EQ(ImExp_FillSaveFormatsInfoEx(nullptr, 0, kImExp8BitGrey), 19);
    EXPECT_EQ(ImExp_FillSaveFormatsInfoEx(nullptr, 0, kImExp8BitIndexed), 1);
    EXPECT_EQ(ImExp_FillSaveFormatsInfoEx(nullptr, 0, 3), 0);
    UseConverters({});
    EXPECT_EQ(ImExp_FillReadFormatsInfo(nullptr, 0), 1);
    EXPECT_EQ(ImExp_FillReadFormatsInfo(buffer.data(), 10), 0);
}

TEST(FormatLists, SaveDialogWithoutWriterIsCode20) {
    ScriptedModule a("scripted_alpha");
    a->info.capabilities = kConvReader;
    UseConverters({a.Path()});
    CapturedReports reports;
    char path[260] = "picture";
    EXPECT_EQ(ImExp_SelectFileToWrite(nullptr, kImExp24Bit, path), 0);
    EXPECT_EQ(ImExp_SelectFileToWrite(nullptr, 3, path), 0);
    // Two failing calls, but a single report.
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].code, 20);
}

TEST(ConverterErrors, TextsAndSilence) {
    CapturedReports reports;
    UseConverters({});
    ReportConverterError(nullptr, 6, "/some/folder/cat.bmp", nullptr);
    ReportConverterError(nullptr, 12, "x", nullptr);
    ReportConverterError(nullptr, 0, "x", nullptr);
    ReportConverterError(nullptr, 20, "x", nullptr);
    // Four codes lead to two reports, so the other two stay silent. The first text shows the file
    // name without its folders.
    ASSERT_EQ(reports.entries.size(), 2u);
    EXPECT_EQ(reports.entries[0].text, "Cannot open file cat.bmp");
    EXPECT_EQ(reports.entries[1].text, "General Conversion Error");
}

TEST(ConverterErrors, LongTitleStaysInsideTheText) {
    ScriptedModule a("scripted_alpha");
    a->errorText = "%d %s";
    CapturedReports reports;
    std::string name = "/d/" + std::string(259, 'n');
    // Opening a library that is already loaded yields the same instance, so the error text set
    // through a is seen here. The handle holds its own reference and needs the dlclose.
    void *handle = ::dlopen(a.Path().c_str(), RTLD_NOW | RTLD_LOCAL);
    ReportConverterError(nullptr, 27, name.c_str(), handle);
    ::dlclose(handle);
    ASSERT_EQ(reports.entries.size(), 1u);
    // The title alone has 259 characters, so anything added to it would make the text longer; 259
    // and a terminator fill 260.
    EXPECT_EQ(reports.entries[0].text.size(), 259u);
}

} // namespace
} // namespace imgxio::test
