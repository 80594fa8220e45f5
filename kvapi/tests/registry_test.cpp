// The tool registry through the exports, with the test plug-ins and a recording host.
#include "test_host.h"

#include "lacewyn_test_paths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using kvapi::KvToolKey;
using kvapi::testing::TestHost;

namespace {

// Only joins strings and does not look for the file, so a path comes back whether or not that
// variant was built.
std::string Plugin(const std::string &variant) {
    return std::string(LACEWYN_BIN_DIR) + "/kvapi_test_" + variant + ".so";
}

// The per-user plug-in folder, in the test launcher's fresh data folder.
fs::path UserPluginFolder() {
    // XDG_DATA_HOME wins when it is set; without it the folder lies under ~/.local/share.
    const char *data = std::getenv("XDG_DATA_HOME");
    return fs::path(data ? data : std::string(std::getenv("HOME")) + "/.local/share") / "lacewyn" / "plugins";
}

// Gives each test a private folder with its own INI and cache file. Hosts started one after
// another in a test share nothing but these files, so a second Start() shows what the first left
// in the cache.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side apart. The
        // folder is emptied first, so no cache left under a reused process id can turn a first
        // start into a cached one.
        dir_ = fs::temp_directory_path() / ("kvapi_registry_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        cache_ = (dir_ / "c.DDT").string();
    }
    // Plug-ins copied to UserPluginFolder() lie outside dir_ and stay for later tests. Tests must
    // therefore copy to different file names there, because fs::copy_file throws when the target
    // exists.
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces the whole INI. The unnamed stream is closed at the end of the statement, so the
    // text is on disk before a host reads it.
    void WriteIni(const std::string &toolsSection) {
        std::ofstream(dir_ / "h.INI") << "[TOOLS]\n" << toolsSection;
    }
    // Keys count from 0 while TOOLNUMBER holds the count: two values give TOOLNUMBER=2, TOOL0 and
    // TOOL1.
    void WriteTools(const std::vector<std::string> &values) {
        std::string text = "TOOLNUMBER=" + std::to_string(values.size()) + "\n";
        for (size_t i = 0; i < values.size(); ++i)
            text += "TOOL" + std::to_string(i) + "=" + values[i] + "\n";
        WriteIni(text);
    }
    // Uses EXPECT, so the host is returned even when Init answers something else. A bare Start();
    // destroys the host at the end of the statement, which makes it a complete start and shutdown.
    std::unique_ptr<TestHost> Start(int expected = 1) {
        auto host = std::make_unique<TestHost>(dir_ / "h.INI", cache_);
        EXPECT_EQ(host->Init(), expected);
        return host;
    }
    // A result of 0 or below becomes an empty string, so callers cannot tell an error from an
    // empty name. The kind says whether key is a name or a number wrapped by KvToolKey.
    static std::string Menu(KV_SITE *site, const void *key, int kind) {
        char buffer[50] = {};
        return VXGetRegToolMenuName(site, key, kind, buffer, sizeof buffer) > 0 ? buffer : "";
    }

    fs::path dir_;
    std::string cache_;
};

// kvapi's own insert tool is on every site, by name and number, yet no count or listing shows it
// and the cache never stores it.
TEST_F(RegistryTest, TheBuiltInInsertToolIsFoundButNeitherCountedListedNorCached) {
    WriteTools({Plugin("tools")});
    // The first pass builds the registry from the plug-in and the second starts with the cache the
    // first one left; the host dies at the end of each pass.
    for (int start = 0; start < 2; ++start) {
        auto host = Start();
        KV_SITE *site = host->Site();
        const int number = VXGetRegToolIDNumber(site, "#Insert_Tool");
        // The library's tools hold numbers 1 to 3, so the built-in one must lie above them.
        ASSERT_GT(number, 3) << start;
        char name[20] = {};
        EXPECT_GT(VXGetRegToolIDName(site, number, name, sizeof name), 0);
        EXPECT_STREQ(name, "#Insert_Tool");
        EXPECT_EQ(VXGetRegToolNumber(site), 3) << start;
        EXPECT_EQ(VXGetRegToolItem(site, 3), 0) << "listed after the library's three tools";
        KV_TOOL *tool = VXCreateTool(site, "#Insert_Tool");
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(VXGetCapsFlags(site, tool, 3) & 7, 0u);
        VXDeleteTool(site, tool);
    }
}

TEST_F(RegistryTest, RegistersThreeToolsAndTheNextStartReadsTheCache) {
    WriteTools({Plugin("tools")});
    {
        // The inner block ends this host before the cache file is looked for and the next host
        // starts.
        auto host = Start();
        KV_SITE *site = host->Site();
        EXPECT_EQ(VXGetRegToolNumber(site), 3);
        EXPECT_EQ(VXGetRegToolIDNumber(site, "TestBlur"), 1);
        EXPECT_EQ(Menu(site, "TestBlur", kKvKeyName), "&Blur softly");
        EXPECT_EQ(Menu(site, KvToolKey(3), kKvKeyNumber), "TestLevels"); // no menu string: the ID name
        EXPECT_TRUE(host->Boxes().empty());
    }
    ASSERT_TRUE(fs::exists(cache_));
    // A plug-in that is no longer loadable shows the cache answers alone.
    auto host = Start();
    EXPECT_EQ(Menu(host->Site(), "TestSharpen", kKvKeyName), "Sharpen");
    // With RTLD_NOLOAD, dlopen gives a handle only for a library already in the process. Null
    // therefore shows that the start and the menu query worked without loading the plug-in.
    EXPECT_EQ(dlopen(Plugin("tools").c_str(), RTLD_NOLOAD | RTLD_NOW), nullptr);
}

TEST_F(RegistryTest, QueriesWalkToolsAndGroups) {
    WriteTools({Plugin("tools")});
    auto host = Start();
    KV_SITE *site = host->Site();
    // Positions count from 0 but tool numbers from 1, so position 0 gives tool 1, and 0 marks the
    // end of the list.
    EXPECT_EQ(VXGetRegToolItem(site, 0), 1);
    EXPECT_EQ(VXGetRegToolItem(site, 1), 2);
    EXPECT_EQ(VXGetRegToolItem(site, 2), 3);
    EXPECT_EQ(VXGetRegToolItem(site, 3), 0);
    char name[80];
    // The returned length counts the terminator: a 5-byte buffer holds the four characters "&Blu"
    // and the zero, which makes 5.
    EXPECT_EQ(VXGetRegToolMenuName(site, "TestBlur", kKvKeyName, name, 5), 5);
    EXPECT_STREQ(name, "&Blu");
    // A number without a tool, a null buffer, a zero size and an unknown key kind are all answered
    // with -1, not with 0.
    EXPECT_EQ(VXGetRegToolIDName(site, 4, name, sizeof name), -1);
    EXPECT_EQ(VXGetRegToolIDName(site, 1, nullptr, 10), -1);
    EXPECT_EQ(VXGetRegToolIDName(site, 1, name, 0), -1);
    EXPECT_EQ(VXGetRegToolMenuName(site, "TestBlur", 2, name, sizeof name), -1);
    // "&Filters" and "Filters" are one group.
    EXPECT_EQ(VXGetGroupNumber(site), 2);
    // The ampersand is ignored wherever it stands in the name asked for, yet the group keeps the
    // spelling "&Filters", whose 8 characters and terminator give the 9 below.
    EXPECT_EQ(VXGetGroupIDNumber(site, "Filters"), 1);
    EXPECT_EQ(VXGetGroupIDNumber(site, "F&ilters"), 1);
    EXPECT_EQ(VXGetGroupIDNumber(site, "Adjust"), 2);
    EXPECT_EQ(VXGetGroupIDName(site, 1, name, sizeof name), 9);
    EXPECT_STREQ(name, "&Filters");
    EXPECT_EQ(VXGetGroup(site, 0), 1);
    EXPECT_EQ(VXGetGroup(site, 2), 0);
    EXPECT_EQ(VXGetGroupType(site, 1), 1 | 8);
    EXPECT_EQ(VXGetGroupType(site, 2), 1 | 4);
    EXPECT_EQ(VXGetGroupType(site, 3), 0);
    EXPECT_EQ(VXGetRegToolType(site, "TestLevels", kKvKeyName), kKvToolFromLibrary | kKvToolMethodDirect);
    EXPECT_EQ(VXGetRegToolIconBitmap(site, "TestBlur", kKvKeyName, name, sizeof name), 1);
    EXPECT_STREQ(name, "BLURICON");
    EXPECT_EQ(VXGetRegToolIconBitmap(site, "None", kKvKeyName, name, sizeof name), 0);
    // After the lookup of "None" the site holds 104, the same code that locking an unknown tool
    // leaves.
    EXPECT_EQ(VXErrorCode(site, 0, nullptr, 0, 1), 104);
}

TEST_F(RegistryTest, InfoKeepsTablesParametersAndDialogs) {
    WriteTools({Plugin("tools")});
    auto host = Start();
    KV_SITE *site = host->Site();
    KV_REGTOOLINFO info{};
    ASSERT_EQ(VXGetRegToolInfo(site, "TestBlur", kKvKeyName, &info), 1);
    EXPECT_EQ(info.toolFlags, 0x21);
    EXPECT_EQ(info.fragmentFlags[6], 7u);
    EXPECT_EQ(info.capsFlags[6], 0x800u);
    // The reserved records of kind 0 follow the plug-in's own 16 bytes and take 116 more, 132 in
    // total. As 16 is a multiple of 8, no padding comes between.
    EXPECT_EQ(info.privateSize, 16 + 116); // kind 0 only
    ASSERT_EQ(info.dialogCount, 1u);
    EXPECT_EQ(info.dialogs[0].procNameId, 203);
    ASSERT_EQ(VXGetRegToolInfo(site, "TestSharpen", kKvKeyName, &info), 1);
    EXPECT_EQ(info.fragmentFlags[4], 25u);
    EXPECT_EQ(info.fragmentFlags[5], 0u); // five-entry table
    EXPECT_EQ(info.methodFlags[0], 0u);   // null table reads as zeros
    // A null target is answered with 0 although the tool exists.
    EXPECT_EQ(VXGetRegToolInfo(site, "TestSharpen", kKvKeyName, nullptr), 0);
    ASSERT_EQ(VXGetRegToolInfo(site, "TestLevels", kKvKeyName, &info), 1);
    ASSERT_EQ(info.paramCount, 5u); // three declared (one merged), -32 and -10 appended
    EXPECT_EQ(info.params[0].id, -12);
    EXPECT_EQ(info.params[2].id, -4);
    EXPECT_EQ(info.params[2].type, 11);
    EXPECT_EQ(info.params[2].count, 2);
    EXPECT_EQ(info.params[2].offset, 8);
    EXPECT_EQ(info.params[3].id, -32);
    // The first appended record starts at 24 and the private size ends at 40, so the two appended
    // records share the last 16 bytes.
    EXPECT_EQ(info.params[3].offset, 24);
    EXPECT_EQ(info.params[4].id, -10);
    EXPECT_EQ(info.privateSize, 40);
}

TEST_F(RegistryTest, LockUnlockAndEntryPoints) {
    WriteTools({Plugin("tools")});
    auto host = Start();
    KV_SITE *site = host->Site();
    KV_TOOLENTRY entries[kKvToolEntryCount];
    // Knowing a tool does not load its library: until a lock is taken there is no module, and
    // asking for entry points fails with 116.
    EXPECT_EQ(VXGetRegToolModule(site, "TestBlur", kKvKeyName), nullptr);
    EXPECT_EQ(VXGetRegToolInterface(site, "TestBlur", kKvKeyName, entries), 0);
    EXPECT_EQ(VXErrorCode(site, 0, nullptr, 0, 1), 116);
    ASSERT_EQ(VXLockRegToolLibrary(site, "TestBlur", kKvKeyName), 1);
    // Locks are counted. This second one has to be matched by a second unlock before the library
    // leaves the process.
    ASSERT_EQ(VXLockRegToolLibrary(site, "TestBlur", kKvKeyName), 1);
    ASSERT_EQ(VXGetRegToolInterface(site, "TestBlur", kKvKeyName, entries), 1);
    ASSERT_NE(entries[0], nullptr);
    // Calls the entry to show that the pointer leads to a working function in the loaded plug-in.
    EXPECT_EQ(reinterpret_cast<intptr_t (*)()>(entries[0])(), -1);
    EXPECT_NE(entries[1], nullptr);
    EXPECT_EQ(entries[2], nullptr); // no string for entry 2
    EXPECT_NE(entries[3], nullptr);
    EXPECT_NE(VXGetRegToolModule(site, "TestBlur", kKvKeyName), nullptr);
    VXUnlockRegToolLibrary(site, "TestBlur", kKvKeyName);
    void *stillLoaded = dlopen(Plugin("tools").c_str(), RTLD_NOLOAD | RTLD_NOW);
    ASSERT_NE(stillLoaded, nullptr);
    // A successful dlopen takes a reference of its own, even with RTLD_NOLOAD. Without this
    // dlclose the last unlock could not unload the library and the check after it would fail.
    dlclose(stillLoaded);
    VXUnlockRegToolLibrary(site, "TestBlur", kKvKeyName);
    EXPECT_EQ(dlopen(Plugin("tools").c_str(), RTLD_NOLOAD | RTLD_NOW), nullptr);
    EXPECT_EQ(VXLockRegToolLibrary(site, "Nothing", kKvKeyName), 0);
    EXPECT_EQ(VXErrorCode(site, 0, nullptr, 0, 1), 104);
}

TEST_F(RegistryTest, EntryNameWithoutExportCannotBeLocked) {
    WriteTools({Plugin("missing_export")});
    auto host = Start();
    KV_SITE *site = host->Site();
    // The tool registers although its entry name has no export; the gap shows up when the library
    // is locked.
    ASSERT_EQ(VXGetRegToolNumber(site), 1);
    // Clears whatever the start left, so the 49 below must come from the lock.
    VXResetError(site);
    EXPECT_EQ(VXLockRegToolLibrary(site, "TestBlur", kKvKeyName), 0);
    EXPECT_EQ(VXErrorCode(site, 0, nullptr, 0, 1), 49);
}

TEST_F(RegistryTest, BadPluginsShowTheirBoxesAndOthersStillRegister) {
    // The code is the number expected as the box's detail; 0 stands for a library that is passed
    // over without a box.
    struct Case {
        std::string library;
        int code;
    };
    const fs::path outside = fs::path(LACEWYN_TEST_DATA) / "not_a_library.so";
    fs::create_directories(UserPluginFolder());
    // The same file is tried from inside the user's folder and from outside it; both cases end
    // with 48.
    fs::copy_file(outside, UserPluginFolder() / "not_a_library.so");
    const Case cases[] = {
        {Plugin("missing"), 0},        {(UserPluginFolder() / "not_a_library.so").string(), 48},
        {outside.string(), 48}, // outside both plug-in folders: refused
        {"/nonexistent-dir/x.so", 48}, {Plugin("no_entry"), 49},
        {Plugin("fails"), 50}};
    for (const Case &c : cases) {
        // Without this the cache of the previous pass could answer, and the plug-ins would not
        // need to be loaded again.
        fs::remove(cache_);
        // The bad library comes first, so finding three tools proves that registration went on
        // after the failure.
        WriteTools({c.library, Plugin("tools")});
        auto host = Start();
        EXPECT_EQ(VXGetRegToolNumber(host->Site()), 3) << c.library;
        if (c.code == 0) {
            EXPECT_TRUE(host->Boxes().empty());
            continue;
        }
        ASSERT_EQ(host->Boxes().size(), 1u) << c.library;
        const auto &box = host->Boxes()[0];
        EXPECT_EQ(box.detail, std::to_string(c.code));
        EXPECT_EQ(box.caption, "Vellix API Tool Manager");
        EXPECT_NE(box.text.find("Registration ERROR:\n"), std::string::npos);
        EXPECT_NE(box.text.find(c.library), std::string::npos);
    }
}

TEST_F(RegistryTest, AThirtyFifthGroupIsRefused) {
    WriteTools({Plugin("groups")});
    auto host = Start();
    EXPECT_TRUE(host->Boxes().empty()); // the plug-in saw 99 for its 35th tool
    EXPECT_EQ(VXGetRegToolNumber(host->Site()), 34);
    EXPECT_EQ(VXGetGroupNumber(host->Site()), 34);
    // The names count from 0, so "Grouped34" is the thirty-fifth tool, and 0 means that no tool
    // has that name.
    EXPECT_EQ(VXGetRegToolIDNumber(host->Site(), "Grouped34"), 0);
}

TEST_F(RegistryTest, MissingToolNumberFailsTheStart) {
    WriteIni("TOOL0=x.so\n");
    auto host = Start(0);
    ASSERT_EQ(host->Boxes().size(), 1u);
    EXPECT_EQ(host->Boxes()[0].flags, 0x30u);
    EXPECT_NE(host->Boxes()[0].text.find("TOOLNUMBER"), std::string::npos);
    // On a site whose start failed, registering answers 768 even for a null record, while a query
    // answers -1 and leaves the caller's buffer as it was.
    EXPECT_EQ(VXRegisterTool(host->Site(), nullptr), 768);
    char buffer[8] = "keep";
    EXPECT_EQ(VXGetRegToolMenuName(host->Site(), "x", kKvKeyName, buffer, 8), -1);
    EXPECT_STREQ(buffer, "keep");
    host->Free();
    EXPECT_EQ(host->Site()->priv, nullptr);
    // Frees a second time with priv already null, so shutdown has to accept a site that is no
    // longer started.
    host->Free();
}

// The rebuild finds the same nothing again, so the cache it writes is the one already there.
TEST_F(RegistryTest, ZeroToolsRebuildEveryTimeWithoutRewritingTheSameCache) {
    WriteIni("TOOLNUMBER=0\n");
    Start();
    struct stat first {};
    ASSERT_EQ(stat(cache_.c_str(), &first), 0);
    auto host = Start();
    EXPECT_EQ(VXGetRegToolNumber(host->Site()), 0);
    // Ends the host before stat, so that a cache write made during shutdown is seen too.
    host.reset();
    struct stat second {};
    ASSERT_EQ(stat(cache_.c_str(), &second), 0);
    // Equal inode numbers mean the file was not replaced, which comparing its contents could not
    // show.
    EXPECT_EQ(first.st_ino, second.st_ino);
    // A tool installed since is found by the next start, which writes the new cache.
    WriteTools({Plugin("tools")});
    host = Start();
    EXPECT_EQ(VXGetRegToolNumber(host->Site()), 3);
    host.reset();
    struct stat third {};
    ASSERT_EQ(stat(cache_.c_str(), &third), 0);
    EXPECT_NE(first.st_ino, third.st_ino);
}

// A start that rebuilds writes a new cache file; a cached start leaves it alone.
TEST_F(RegistryTest, ChangesMakeTheNextStartRebuild) {
    fs::create_directories(UserPluginFolder());
    const fs::path copy = UserPluginFolder() / "copy.so";
    fs::copy_file(Plugin("tools"), copy);
    // Runs one full start and shutdown and compares the cache's inode before and after. With no
    // cache yet, the zeroed struct leaves inode 0, so the first file written counts as a rebuild.
    auto rebuilds = [&] {
        struct stat before {};
        stat(cache_.c_str(), &before);
        Start();
        struct stat after {};
        stat(cache_.c_str(), &after);
        return before.st_ino != after.st_ino;
    };
    // An empty middle entry is skipped; the layout stays valid as long as it is kept.
    WriteIni("TOOLNUMBER=3\nTOOL0=" + copy.string() + "\nTOOL1=\nTOOL2=" + Plugin("tools") + "\n");
    EXPECT_TRUE(rebuilds());
    EXPECT_FALSE(rebuilds());
    // UTIME_OMIT keeps the access time; the modification time becomes 12345 seconds after the
    // epoch, which differs from the time the cache recorded for the fresh copy.
    const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
    EXPECT_TRUE(rebuilds());
    EXPECT_FALSE(rebuilds());
    // More INI entries than cached libraries.
    WriteIni("TOOLNUMBER=4\nTOOL0=" + copy.string() + "\nTOOL1=\nTOOL2=" + Plugin("tools") +
             "\nTOOL3=" + Plugin("fails") + "\n");
    EXPECT_TRUE(rebuilds());
    // The program module changing; it lies elsewhere, so the tools come from the user's folder.
    WriteIni("TOOLNUMBER=1\nTOOL0=" + copy.string() + "\n");
    const fs::path program = dir_ / "program.so";
    fs::copy_file(Plugin("tools"), program);
    // The test owns this handle and closes it at the end, after the hosts that were given it are
    // gone.
    void *module = dlopen(program.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    // Does the same as rebuilds, but with a program module set before Init so that the start
    // already sees it. The inner block ends the host before the second stat.
    auto withProgram = [&] {
        struct stat before {};
        stat(cache_.c_str(), &before);
        {
            TestHost host(dir_ / "h.INI", cache_);
            host.SetProgramModule(module);
            EXPECT_EQ(host.Init(), 1);
        }
        struct stat after {};
        stat(cache_.c_str(), &after);
        return before.st_ino != after.st_ino;
    };
    EXPECT_TRUE(withProgram());
    EXPECT_FALSE(withProgram());
    // The INI and the plug-in stay as they were for the cached start above, so the rebuild that
    // follows can only come from the program's changed time.
    ASSERT_EQ(utimensat(AT_FDCWD, program.c_str(), times, 0), 0);
    EXPECT_TRUE(withProgram());
    dlclose(module);
}

TEST_F(RegistryTest, RelativeValuesResolveBesideTheProgram) {
    WriteTools({"kvapi_test_tools.so"});
    auto host = Start();
    char library[260];
    ASSERT_GT(VXGetRegToolDLLName(host->Site(), "TestBlur", kKvKeyName, library, sizeof library), 0);
    // On Linux /proc/self/exe links to the running test program, so the expected folder does not
    // depend on the working directory.
    EXPECT_EQ(fs::path(library).parent_path(), fs::read_symlink("/proc/self/exe").parent_path());
}

TEST_F(RegistryTest, OverlongResolvedPathIsSkippedWithABox) {
    // The bare name has 250 + 3 = 253 characters, which would still fit the cache's 260-byte path
    // field; the program's folder put in front makes it too long.
    WriteTools({std::string(250, 'a') + ".so", Plugin("tools")});
    auto host = Start();
    EXPECT_EQ(VXGetRegToolNumber(host->Site()), 3);
    ASSERT_EQ(host->Boxes().size(), 1u);
    EXPECT_EQ(host->Boxes()[0].detail, "48");
}

TEST_F(RegistryTest, RegisteringOutsideAnEntryPointAnswers98) {
    WriteTools({Plugin("tools")});
    auto host = Start();
    // By now the start is over and no plug-in entry point is running. The site itself is started,
    // hence 98 and not the 768 of a failed start.
    const KV_TOOLREG reg{};
    EXPECT_EQ(VXRegisterTool(host->Site(), &reg), 98);
}

TEST_F(RegistryTest, WithoutACachePathEveryStartRebuilds) {
    // Must come before Start, which hands the path to the host.
    cache_.clear();
    WriteTools({Plugin("tools")});
    auto host = Start();
    EXPECT_EQ(VXGetRegToolNumber(host->Site()), 3);
}

TEST_F(RegistryTest, KvtoolregSaysWhereTheToolsCameFrom) {
    WriteTools({Plugin("tools")});
    const std::string command = std::string(LACEWYN_BIN_DIR) + "/kvtoolreg " + (dir_ / "h.INI").string() +
                                " " + cache_ + " | tail -1";
    // Each line read replaces the one before, so the last remains. pclose waits for the command to
    // end, so the cache of the first run is complete before the second run begins.
    auto lastLine = [&] {
        std::string out;
        FILE *pipe = popen(command.c_str(), "r");
        char line[256];
        while (fgets(line, sizeof line, pipe))
            out = line;
        pclose(pipe);
        return out;
    };
    EXPECT_EQ(lastLine(), "3 tools rebuilt\n");
    EXPECT_EQ(lastLine(), "3 tools from cache\n");
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The written cache against the hand-made fixture, its library path and times patched in.
TEST_F(RegistryTest, WrittenCacheMatchesTheFixture) {
    WriteTools({Plugin("tools")});
    Start();
    const std::vector<uint8_t> written = ReadBytes(cache_);
    std::vector<uint8_t> expected = ReadBytes(fs::path(LACEWYN_TEST_DATA) / "tools_cache.DDT");
    // Must hold before the patching below, which uses the same fixed offsets in both files.
    ASSERT_EQ(written.size(), expected.size());
    const std::string placeholder = "@LIBRARY@";
    const std::string library = Plugin("tools");
    for (auto at = expected.begin();
         (at = std::search(at, expected.end(), placeholder.begin(), placeholder.end())) != expected.end();) {
        // Blanks the whole 260-byte field first, so that the bytes behind the path are zero.
        // Afterwards the iterator stands just past the copied path, and the search goes on from
        // there.
        std::fill(at, at + 260, 0);
        at = std::copy(library.begin(), library.end(), at);
    }
    // Both times change with the files on disk, so they are taken from the written cache and this
    // test says nothing about their values.
    std::copy_n(written.begin() + 2, 8, expected.begin() + 2);     // program time
    std::copy_n(written.begin() + 274, 8, expected.begin() + 274); // library time
    EXPECT_EQ(written, expected);
}

// A cache patched to name another library for a tool is rebuilt from the INI's libraries.
TEST_F(RegistryTest, ACachedToolNamingALibraryOutsideTheIniIsNotTrusted) {
    const std::string listed = Plugin("tools"), other = Plugin("fails");
    // The paths must be equally long, since they are exchanged in place and a different length
    // would shift or overrun the fields.
    ASSERT_EQ(listed.size(), other.size());
    WriteTools({listed});
    Start();
    std::vector<uint8_t> bytes = ReadBytes(cache_);
    // The first occurrence is the library record; the rest are the tools' own library fields.
    auto at = std::search(bytes.begin(), bytes.end(), listed.begin(), listed.end());
    ASSERT_NE(at, bytes.end());
    int patched = 0;
    // Starting one past the first hit leaves the library record in agreement with the INI; the
    // hits that follow are one for each of the three tools.
    while ((at = std::search(at + 1, bytes.end(), listed.begin(), listed.end())) != bytes.end()) {
        std::copy(other.begin(), other.end(), at);
        ++patched;
    }
    ASSERT_EQ(patched, 3);
    std::ofstream(cache_, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    auto host = Start();
    KV_SITE *site = host->Site();
    for (const char *tool : {"TestBlur", "TestSharpen", "TestLevels"}) {
        char library[260] = {};
        ASSERT_GT(VXGetRegToolDLLName(site, tool, kKvKeyName, library, sizeof library), 0) << tool;
        EXPECT_EQ(library, listed) << tool;
    }
    // The lock has to load the tool's library, so the check below can tell whether the patched
    // name was followed: the other plug-in must not be in the process.
    ASSERT_EQ(VXLockRegToolLibrary(site, "TestBlur", kKvKeyName), 1);
    EXPECT_EQ(dlopen(other.c_str(), RTLD_NOLOAD | RTLD_NOW), nullptr);
    VXUnlockRegToolLibrary(site, "TestBlur", kKvKeyName);
}

TEST_F(RegistryTest, FailedCacheWriteLeavesNoFile) {
    // The program module below lies elsewhere, so the tools come from the user's folder.
    fs::create_directories(UserPluginFolder());
    fs::copy_file(Plugin("tools"), UserPluginFolder() / "tools.so");
    WriteTools({(UserPluginFolder() / "tools.so").string()});
    Start();
    // Proves that a cache existed, so its absence at the end must come from the failed write.
    ASSERT_TRUE(fs::exists(cache_));
    const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
    const fs::path program = dir_ / "program.so";
    fs::copy_file(Plugin("no_entry"), program);
    // Loading a program module with another time makes the cache stale, so this run has a new one
    // to write.
    ASSERT_EQ(utimensat(AT_FDCWD, program.c_str(), times, 0), 0);
    void *module = dlopen(program.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    {
        TestHost host(dir_ / "h.INI", cache_);
        host.SetProgramModule(module);
        EXPECT_EQ(host.Init(), 1);
        rlimit small = old;
        // Lowers only the soft limit, so the old value can be set again without privileges. The
        // cache holds four 260-byte paths, 1040 bytes already, and so cannot fit in 1000.
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        // Init ran under the normal limit; the shutdown is what has to meet the write error. The
        // limit is raised again right after, before anything else writes to a file.
        host.Free();
        setrlimit(RLIMIT_FSIZE, &old);
    }
    std::signal(SIGXFSZ, oldHandler);
    dlclose(module);
    // The stale cache must be gone as well, not just the unfinished new one.
    EXPECT_FALSE(fs::exists(cache_));
    for (const auto &entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().rfind("~vx", 0), std::string::npos) << entry.path();
}

} // namespace
