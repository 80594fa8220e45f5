/*
 * Checks that a Profile on an INI file gives back what was written and copes with text typed in by
 * hand. Tests either write through one Profile, sync it and read through a second, or put raw
 * bytes in the file first and then open it. The fixture gives each test its own temporary folder,
 * so no values carry over.
 */
#include <lacewyn/appcontext.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace lacewyn {
namespace {

class ProfileTest : public testing::Test {
protected:
    // Each call makes a separate Profile on the same file.
    std::unique_ptr<Profile> Open() const {
        return std::make_unique<Profile>(std::make_unique<QSettings>(path_, QSettings::IniFormat));
    }
    // A failed ASSERT returns from this helper only; the calling test goes on. The file is closed
    // on return, before a caller opens the profile.
    void Put(const QByteArray &text) const {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir root_;
    QString path_ = root_.filePath("profile.ini");
};

class ProfileStringTest : public ProfileTest, public testing::WithParamInterface<const char *> {};

TEST_P(ProfileStringTest, RoundTrips) {
    const QString text = QString::fromUtf8(GetParam());
    {
        auto profile = Open();
        profile->WriteProfileString("MAIN", "XVALUE_T", text);
        ASSERT_TRUE(profile->Sync());
    }
    EXPECT_EQ(Open()->GetProfileString("MAIN", "XVALUE_T", "fallback"), text);
}

// These texts hold characters with a meaning in QSettings INI files, such as commas that separate
// list items, a leading @ and backslashes, or spaces at the ends that are lost without quoting.
INSTANTIATE_TEST_SUITE_P(Texts, ProfileStringTest,
                         testing::Values("24,05,01", "  lead", "@x", "Ümlaut ; = x", "", "trail  ", "\"q\"",
                                         "C:\\path\\file", "line\nbreak", "#hash"));

TEST_F(ProfileTest, IntegersRoundTrip) {
    {
        auto profile = Open();
        profile->WriteProfileInt("PRINT", "FIT", -3);
        profile->WriteProfileInt("PRINT", "MARKEACH", 2147483647);
        ASSERT_TRUE(profile->Sync());
    }
    auto profile = Open();
    // The fallbacks differ from the stored values, so a lost key cannot pass.
    EXPECT_EQ(profile->GetProfileInt("PRINT", "FIT", 1), -3);
    EXPECT_EQ(profile->GetProfileInt("PRINT", "MARKEACH", 10), 2147483647);
}

struct IntTextCase {
    const char *stored; // as hand-written in the profile
    int expected;       // with the fallback 77
};

void PrintTo(const IntTextCase &c, std::ostream *os) {
    *os << c.stored;
}

class ProfileIntTextTest : public ProfileTest, public testing::WithParamInterface<IntTextCase> {};

TEST_P(ProfileIntTextTest, NonNumbersGiveTheFallback) {
    Put(QByteArray("[PRINT]\nFIT=") + GetParam().stored + "\n");
    EXPECT_EQ(Open()->GetProfileInt("PRINT", "FIT", 77), GetParam().expected);
}

// The whole text must be a number that fits an int: 12x and 99999999999 both give 77. In the last
// case the quotes belong to the INI syntax, and the spaces inside them are ignored.
INSTANTIATE_TEST_SUITE_P(Texts, ProfileIntTextTest,
                         testing::Values(IntTextCase{"12", 12}, IntTextCase{"-4", -4}, IntTextCase{"12x", 77},
                                         IntTextCase{"x", 77}, IntTextCase{"", 77}, IntTextCase{"1,2", 77},
                                         IntTextCase{"99999999999", 77}, IntTextCase{"\" 5 \"", 5}));

TEST_F(ProfileTest, MissingKeysGiveTheFallback) {
    auto profile = Open();
    EXPECT_EQ(profile->GetProfileInt("RULERS", "SHOW", 1), 1);
    EXPECT_EQ(profile->GetProfileString("TWAIN", "SCANNER", "none"), "none");
}

TEST_F(ProfileTest, HandWrittenListIsJoined) {
    Put("[MAIN]\nXVALUE_T=24,05,01\n");
    // QSettings reads an unquoted value with commas as a list, so the profile has to join the
    // items again.
    EXPECT_EQ(Open()->GetProfileString("MAIN", "XVALUE_T"), "24,05,01");
}

TEST_F(ProfileTest, SectionAndKeyCaseIsKept) {
    {
        auto profile = Open();
        profile->WriteProfileInt("PRINT", "PrintPageNum", 0);
        ASSERT_TRUE(profile->Sync());
    }
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the whole file, so an extra key or a changed case fails too.
    EXPECT_EQ(file.readAll(), "[PRINT]\nPrintPageNum=0\n");
}

} // namespace
} // namespace lacewyn
