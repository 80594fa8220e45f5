// Plug-in names from the user's files: where they may resolve, and the log of loaded modules.
#include <platform/module/plugin_path.h>
#include "lacewyn_test_paths.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds a fresh tree for each test, with one accepted folder for the program, one for the user,
// and two folders outside both.
class PluginPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string; the finished name is read back from it.
        std::string pattern = (fs::temp_directory_path() / "plugin-pathXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = fs::path(pattern);
        fs::create_directories(root_ / "program" / "sub");
        // Shares its first characters with "program", so a check that merely compares string
        // prefixes would wrongly accept it.
        fs::create_directories(root_ / "program-elsewhere");
        fs::create_directories(root_ / "user");
        fs::create_directories(root_ / "other");
        // The files hold one byte and are no real libraries: these tests resolve paths and load
        // nothing.
        for (const char *file :
             {"program/a.so", "program/sub/b.so", "program-elsewhere/c.so", "user/d.so", "other/e.so"})
            std::ofstream(root_ / file) << "x";
        // The link lies in an accepted folder but its target does not, so its own path is not
        // enough to judge it by.
        fs::create_symlink(root_ / "other/e.so", root_ / "program/link.so");
        folders_ = {(root_ / "program").string(), (root_ / "user").string()};
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string At(const char *relative) const { return (root_ / relative).string(); }

    fs::path root_;
    platform::PluginFolders folders_;
};

TEST_F(PluginPathTest, OnlyTheProgramAndUserPluginFoldersAreAccepted) {
    // Relative names are taken from the program folder. A missing file inside an accepted folder
    // still resolves, so existence is left to the load.
    struct {
        const char *name;
        std::string listed;
        std::string expected; // empty: refused
    } const cases[] = {
        {"relative", "a.so", At("program") + "/a.so"},
        {"relative_subfolder", "sub/b.so", At("program") + "/sub/b.so"},
        {"absolute_in_program", At("program/a.so"), At("program/a.so")},
        {"absolute_in_user", At("user/d.so"), At("user/d.so")},
        {"missing_in_program", At("program/none.so"), At("program/none.so")},
        {"absolute_elsewhere", At("other/e.so"), ""},
        {"relative_climbing_out", "../other/e.so", ""},
        {"same_prefix_other_folder", At("program-elsewhere/c.so"), ""},
        {"link_pointing_out", At("program/link.so"), ""},
        {"empty", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::ResolvePluginPath(c.listed, folders_), c.expected);
    }
}

// An empty user folder must match nothing, rather than act as a prefix of every path.
TEST_F(PluginPathTest, WithoutAUserFolderOnlyTheProgramFolderCounts) {
    folders_.user.clear();
    EXPECT_EQ(platform::ResolvePluginPath(At("user/d.so"), folders_), "");
    EXPECT_EQ(platform::ResolvePluginPath("a.so", folders_), At("program") + "/a.so");
}

TEST_F(PluginPathTest, TheUserPluginFolderLiesInTheUsersDataFolder) {
    // Points the per-user data folder into the temporary tree, so the expected path does not
    // depend on who runs the test. The folder is not created, as only its name is compared.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(At("data")));
    EXPECT_EQ(platform::PluginFoldersBeside(At("program")).user, At("data") + "/lacewyn/plugins");
    EXPECT_EQ(platform::PluginFoldersBeside(At("program")).program, At("program"));
}

// Qt's message handler is a plain function pointer, so the lambda below cannot capture a list and
// reaches this static one instead.
QStringList &CapturedPluginLog() {
    static QStringList lines;
    return lines;
}

TEST(PluginLog, EachLoadedModuleIsLoggedOnce) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        CapturedPluginLog().push_back(text);
    });
    const std::string sample = std::string(LACEWYN_BIN_DIR) + "/platform_module_sample.so";
    // The module is freed between the rounds, so the second load must stay silent even though the
    // first was released.
    for (int i = 0; i < 2; ++i) {
        platform::Module module = platform::LoadPlugin(sample);
        ASSERT_NE(module, nullptr);
        platform::FreeModule(module);
    }
    EXPECT_EQ(platform::LoadPlugin(std::string(LACEWYN_BIN_DIR) + "/no-such-module.so"), nullptr);
    qInstallMessageHandler(nullptr);
    // Comparing the whole list also shows that the failed load added no line.
    EXPECT_EQ(CapturedPluginLog(),
              QStringList{QStringLiteral("loaded plug-in ") + QString::fromStdString(sample)});
}

} // namespace
