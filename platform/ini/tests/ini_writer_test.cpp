/*
 * Checks edits by comparing the whole resulting text, so a stray change to a line that should have
 * been left alone fails as well. One table runs SetValue on text in memory and another feeds it
 * arguments it must refuse. The fixture tests then take Save and the flat functions through real
 * files, each in a folder of its own.
 */
#include <platform/ini/ini_file.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using platform::IniError;
using platform::IniFile;

namespace {

struct SetCase {
    const char *name;
    std::string_view before;
    const char *section;
    const char *key;
    const char *value;
    std::string_view after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const SetCase &c, std::ostream *os) {
    *os << c.name;
}

class IniSetTest : public testing::TestWithParam<SetCase> {};

TEST_P(IniSetTest, ChangesOnlyWhatItMust) {
    const SetCase &c = GetParam();
    IniFile ini = IniFile::Parse(c.before);
    ini.SetValue(c.section, c.key, c.value);
    EXPECT_EQ(ini.Text(), c.after);
    // Parsing the output again shows that the value can be read from the text itself. Value trims
    // and strips quotes, so a case whose value has outer spaces or a matching pair of quotes would
    // not pass this line.
    EXPECT_EQ(IniFile::Parse(ini.Text()).Value(c.section, c.key), c.value);
}

// In the first case "old ; x" is replaced as a whole, because a ";" behind the "=" is part of the
// value and not a comment. Cases that add lines expect the ending of the first break in the text,
// or "\r\n" when there is none, as for the empty file.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniSetTest,
    testing::Values(
        SetCase{"ReplacesInPlaceKeepingSpacing", "; top\r\n[A]\r\n  Key = old ; x\r\n[B]\r\nkey=1\r\n", "a",
                "KEY", "new", "; top\r\n[A]\r\n  Key = new\r\n[B]\r\nkey=1\r\n"},
        SetCase{"AddsAfterTheLastKey", "[A]\nx=1\n\n; about B\n[B]\n", "A", "y", "2",
                "[A]\nx=1\ny=2\n\n; about B\n[B]\n"},
        SetCase{"AddsToAnEmptySection", "[A]\n[B]\n", "A", "k", "v", "[A]\nk=v\n[B]\n"},
        SetCase{"AddsASectionAtTheEnd", "[A]\nx=1", "N", "k", "v", "[A]\nx=1\n[N]\nk=v\n"},
        SetCase{"StartsAnEmptyFile", "", "N", "k", "v", "[N]\r\nk=v\r\n"},
        SetCase{"ChangesTheFirstOfTwoSections", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "3",
                "[A]\nk=3\n[a]\nk=2\n"},
        SetCase{"GivesABareKeyItsValue", "[A]\n  k  \n", "A", "k", "v", "[A]\n  k=v\n"},
        SetCase{"KeepsTheUtf8Mark", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"},
        SetCase{"EndsAnUnfinishedLastLine", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        SetCase{"KeepsAnUnfinishedReplacedLine", "[A]\nk=1", "A", "k", "22", "[A]\nk=22"},
        SetCase{"StoresEmptyValues", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusedCase {
    const char *section;
    const char *key;
    const char *value;
};

void PrintTo(const RefusedCase &c, std::ostream *os) {
    *os << "[" << c.section << "] " << c.key << "=" << c.value;
}

class IniRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(IniRefusedTest, RefusesWhatTheFormatCannotHold) {
    const RefusedCase &c = GetParam();
    IniFile ini = IniFile::Parse("[A]\nk=1\n");
    EXPECT_THROW(ini.SetValue(c.section, c.key, c.value), IniError);
    // The text must be untouched after the throw, which holds only while the checks run before the
    // first edit.
    EXPECT_EQ(ini.Text(), "[A]\nk=1\n");
}

// Each row breaks one argument and leaves the others valid, so the throw can be traced to it.
// "k\r" is refused twice over, since "\r" counts both as a line break and as space to trim.
INSTANTIATE_TEST_SUITE_P(Cases, IniRefusedTest,
                         testing::Values(RefusedCase{"", "k", "v"}, RefusedCase{" A", "k", "v"},
                                         RefusedCase{"A]", "k", "v"}, RefusedCase{"A\nB", "k", "v"},
                                         RefusedCase{"A", "", "v"}, RefusedCase{"A", "a=b", "v"},
                                         RefusedCase{"A", ";c", "v"}, RefusedCase{"A", "[d", "v"},
                                         RefusedCase{"A", "k ", "v"}, RefusedCase{"A", "k\r", "v"},
                                         RefusedCase{"A", "k", "a\nb"}, RefusedCase{"A", "k", "a\rb"}));

// The names differ in case from the text on purpose. Removing something missing must change
// nothing, and the note under "[B]" goes with its section because the range reaches up to "[C]".
TEST(IniFile, RemovesAKeyAndASection) {
    IniFile ini = IniFile::Parse("[A]\nk=1\nj=2\n[B]\nx=1\n; B's note\n[C]\n");
    ini.RemoveKey("a", "K");
    ini.RemoveKey("A", "missing");
    EXPECT_EQ(ini.Text(), "[A]\nj=2\n[B]\nx=1\n; B's note\n[C]\n");
    ini.RemoveSection("b");
    ini.RemoveSection("missing");
    EXPECT_EQ(ini.Text(), "[A]\nj=2\n[C]\n");
}

class IniFileOnDiskTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        folder_ = fs::temp_directory_path() / ("ini-" + std::to_string(::getpid()) +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        // Only the path is set, so a test starts with no file there until it writes one.
        file_ = folder_ / "CONVERT.INI";
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Read() const {
        // Binary mode keeps "\r\n" as it is; text mode on Windows would turn it into "\n" and hide
        // differences in line endings.
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Put(std::string_view text) const { std::ofstream(file_, std::ios::binary) << text; }

    fs::path folder_;
    fs::path file_;
};

TEST_F(IniFileOnDiskTest, WritingCreatesTheFileAndReadsBack) {
    EXPECT_TRUE(platform::WritePrivateProfileString("Convert", "Colors", "42", file_));
    EXPECT_TRUE(platform::WritePrivateProfileString("Convert", "Name", "Mine", file_));
    // The first call starts from a missing file, hence the "\r\n" endings. The second finds the
    // section and adds its key after Colors instead of making another section.
    EXPECT_EQ(Read(), "[Convert]\r\nColors=42\r\nName=Mine\r\n");
    EXPECT_EQ(platform::GetPrivateProfileInt("CONVERT", "colors", 0, file_), 42);
    EXPECT_EQ(platform::GetPrivateProfileString("convert", "NAME", "", file_), "Mine");
}

TEST_F(IniFileOnDiskTest, UnchangedFileSavesByteIdentical) {
    // Mixes both line endings and adds a UTF-8 mark, odd spacing and a bare key, all of which a
    // save that rebuilt the lines would be likely to lose.
    const std::string text = "\xEF\xBB\xBF; kept\n[A]\r\n k = v \n\n[b]\nx\n";
    Put(text);
    IniFile::Load(file_).Save(file_);
    EXPECT_EQ(Read(), text);
    // A single entry in the folder shows that no temporary file was left beside the saved one.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(IniFileOnDiskTest, MissingFileReadsAsFallback) {
    EXPECT_EQ(platform::GetPrivateProfileInt("A", "k", 7, file_), 7);
    EXPECT_EQ(platform::GetPrivateProfileString("A", "k", "d", file_), "d");
}

TEST_F(IniFileOnDiskTest, OversizedFileIsNeitherReadNorRewritten) {
    std::string text = "[A]\nk=5\n";
    // The text begins with a readable k=5 and is padded to one byte over the limit. Getting 7 and
    // not 5 below therefore shows that the file was refused rather than read in part.
    text.resize(IniFile::kMaxBytes + 1, ';');
    Put(text);
    EXPECT_EQ(platform::GetPrivateProfileInt("A", "k", 7, file_), 7);
    EXPECT_FALSE(platform::WritePrivateProfileString("A", "k", "6", file_));
    EXPECT_EQ(fs::file_size(file_), text.size());
}

TEST_F(IniFileOnDiskTest, FailedWriteAnswersFalseAndLeavesNothing) {
    // Loading succeeds here, as a missing file counts as empty, so it is the save into the missing
    // folder that fails. The next call is refused for its key before anything is saved.
    EXPECT_FALSE(platform::WritePrivateProfileString("A", "k", "v", folder_ / "missing" / "x.ini"));
    EXPECT_FALSE(platform::WritePrivateProfileString("A", "k=", "v", file_));
    EXPECT_TRUE(fs::is_empty(folder_));
}

} // namespace
