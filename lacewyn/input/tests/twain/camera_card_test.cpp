/*
 * Checks how the picture folder of a camera card is found, using folders in a temporary directory
 * as cards. A test lays out a card, installs a volume list that names it as removable or fixed,
 * and then asks for the folder. The installed list replaces the real volumes, so cards plugged
 * into the machine play no part.
 */
#include <lacewyn/input/camera_card.h>

#include "picture_fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace twain::test {
namespace {

// Cards laid out in a temporary folder; each volume is a sub-folder.
class CameraCards : public ::testing::Test {
protected:
    // The volume list outlives the fixture, so it is taken away again after each test.
    void TearDown() override { lacewyn::SetCameraVolumeList({}); }

    QString Card(const QString &name, const QStringList &folders,
                 const QString &dcim = QStringLiteral("DCIM")) {
        const QString root = dir_.filePath(name);
        for (const QString &folder : folders)
            QDir().mkpath(root + u'/' + dcim + u'/' + folder);
        // With no folders given the loop makes nothing, and this still creates the root of the
        // card.
        QDir().mkpath(root);
        return root;
    }
    // Cards count as removable through their disc file system; fixed ones are ext4.
    void Use(std::vector<platform::VolumeFacts> volumes) {
        // The list is captured by value because it is asked for after this call has returned.
        lacewyn::SetCameraVolumeList([volumes] { return volumes; });
    }
    static platform::VolumeFacts Removable(const QString &root) { return {root, "/dev/null-card", "udf"}; }
    static platform::VolumeFacts Fixed(const QString &root) { return {root, "/dev/null-disk", "ext4"}; }

    picturefiles::test::PictureEnvironment environment;
    QTemporaryDir dir_;
};

// A valid name has eight characters, starts with a number from 100 to 999 and contains no dot. In
// the last case 10APHOTO sorts behind 100CANON but is not valid, so 100CANON is chosen.
TEST_F(CameraCards, TheDcfRuleChoosesTheLastNumberedFolder) {
    struct Case {
        const char *name;
        QStringList folders;
        const char *expected; // folder below DCIM, or "" for none
    };
    const Case cases[] = {
        {"two folders", {"100PHOTO", "101PHOTO"}, "101PHOTO"},
        {"first digit 0", {"099PHOTO"}, ""},
        {"six characters", {"100PHO"}, ""},
        {"third not a digit", {"10APHOTO"}, ""},
        {"an extension", {"100AB.CD"}, ""},
        {"valid among invalid", {"099PHOTO", "100CANON", "10APHOTO"}, "100CANON"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = Card(QString::fromLatin1(c.name), c.folders);
        Use({Removable(root)});
        const QString expected =
            *c.expected ? root + QStringLiteral("/DCIM/") + QLatin1String(c.expected) : QString();
        EXPECT_EQ(lacewyn::FindDcimFolder(), expected);
    }
}

TEST_F(CameraCards, AFolderNamedInSmallLettersIsFound) {
    const QString root = Card(QStringLiteral("vfat"), {QStringLiteral("100PHOTO")}, QStringLiteral("dcim"));
    Use({Removable(root)});
    // The answer keeps the spelling found on the card, which matters on a file system that tells
    // small letters from capitals.
    EXPECT_EQ(lacewyn::FindDcimFolder(), root + QStringLiteral("/dcim/100PHOTO"));
}

TEST_F(CameraCards, AFixedVolumeIsNeverExamined) {
    const QString root = Card(QStringLiteral("disk"), {QStringLiteral("100PHOTO")});
    Use({Fixed(root)});
    EXPECT_EQ(lacewyn::FindDcimFolder(), QString());
}

TEST_F(CameraCards, OfTwoCardsTheLaterOneWins) {
    const QString b = Card(QStringLiteral("b-card"), {QStringLiteral("100PHOTO")});
    const QString a = Card(QStringLiteral("a-card"), {QStringLiteral("105PHOTO")});
    // The b card stands first in the list and has the lower folder number, yet it wins, so "later"
    // goes by the path of the card.
    Use({Removable(b), Removable(a)});
    EXPECT_EQ(lacewyn::FindDcimFolder(), b + QStringLiteral("/DCIM/100PHOTO"));
}

TEST_F(CameraCards, MediaMountsCountAsRemovable) {
    EXPECT_TRUE(platform::IsRemovableVolume({QStringLiteral("/media/user/CARD"), "/dev/sdz1", "vfat"}));
    EXPECT_TRUE(platform::IsRemovableVolume({QStringLiteral("/run/media/user/CARD"), "/dev/sdz1", "exfat"}));
    // This volume is mounted outside the media folders and counts because it is a disc; its file
    // system name is in capitals.
    EXPECT_TRUE(platform::IsRemovableVolume({QStringLiteral("/mnt/disc"), "/dev/sr9", "ISO9660"}));
    EXPECT_FALSE(platform::IsRemovableVolume({QStringLiteral("/home"), "/dev/no-such-disk", "ext4"}));
}

TEST_F(CameraCards, WithoutACardTheUserIsToldAndNothingIsAnswered) {
    Use({});
    EXPECT_EQ(lacewyn::FindCameraCardFolder(), QString());
    // FindCameraCardFolder reports the missing card through the program's context, which records
    // the message here; exactly one may appear.
    const auto &shown = environment.Context().ShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Can't find digital camera!\nPlease connect")));
}

} // namespace
} // namespace twain::test
