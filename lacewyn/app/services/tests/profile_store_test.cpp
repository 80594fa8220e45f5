/*
 * Checks where the settings file of a title lies and that texts come back unchanged after a sync
 * and a reopening. The tests share one title and therefore one file, which the hand-edited case
 * overwrites completely.
 */
#include <lacewyn/services/profile_store.h>

#include <lacewyn/appcontext.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

const QString kTitle = QStringLiteral("Korvane Lacewyn 4.5");

TEST(ProfileStoreTest, LivesUnderTheOrganisationAndTitle) {
    auto settings = OpenProfileSettings(kTitle);
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/Korvane Imaging/Korvane Lacewyn 4.5.ini");
    EXPECT_EQ(settings->fileName(), expected);
}

TEST(ProfileStoreTest, TextsSurviveARoundTrip) {
    // Each text is special to the INI format of QSettings: commas separate lists, leading blanks
    // are dropped, a leading @ marks typed values, and a semicolon starts a comment. The empty
    // text must differ from a missing key, hence the "missing" default below.
    const QString texts[] = {QStringLiteral("24,05,01"), QStringLiteral("  lead"), QStringLiteral("@x"),
                             QStringLiteral("Ümlaut ; = x"), QStringLiteral("")};
    {
        Profile profile(OpenProfileSettings(kTitle));
        for (size_t i = 0; i < std::size(texts); ++i)
            profile.WriteProfileString("ROUNDTRIP", QStringLiteral("K%1").arg(i), texts[i]);
        ASSERT_TRUE(profile.Sync());
    }
    const Profile profile(OpenProfileSettings(kTitle));
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(profile.GetProfileString("ROUNDTRIP", QStringLiteral("K%1").arg(i), "missing"), texts[i]);
}

TEST(ProfileStoreTest, HandEditedListReadsAsText) {
    {
        auto settings = OpenProfileSettings(kTitle);
        // The folder may not exist yet when this test runs alone.
        QDir().mkpath(QFileInfo(settings->fileName()).path());
        QFile file(settings->fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[MAIN]\nXVALUE_T=24,05,01\nXVALUE_D=7x\n");
    }
    const Profile profile(OpenProfileSettings(kTitle));
    // QSettings splits an unquoted value at its commas into a list, so the Profile has to join the
    // parts again.
    EXPECT_EQ(profile.GetProfileString("MAIN", "XVALUE_T"), "24,05,01");
    EXPECT_EQ(profile.GetProfileInt("MAIN", "XVALUE_D", 7), 7);
}

} // namespace
} // namespace lacewyn
