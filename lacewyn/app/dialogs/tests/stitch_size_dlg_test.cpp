/*
 * Drives the stitch size dialog through its edits and checks what it works out, together with the
 * free functions ProportionalSize and StitchSizeText behind its arithmetic. A DialogsContext is
 * made before a dialog, values are loaded and the dialog shown, text is typed in, and the result
 * is read from the other edits, from Values() or from the messages the context recorded. The sizes
 * are totals that include a margin on both sides, and the expected numbers rest on that.
 */
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/stitch_size_dlg.h>

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

// The values go in before the dialog is shown, so a test starts from the state of a freshly opened
// dialog.
void Open(CStitchSizeDlg &dlg, const StitchSizeValues &values) {
    dlg.SetValues(values);
    dlg.show();
}

TEST(StitchSizeDlg, MarginsLeavingNoRoomAreRefused) {
    // A margin is taken off twice: 11 - 2 * 5 leaves 1 and is refused, 12 - 2 * 5 leaves 2 and is
    // accepted. The cases probe both sides of that limit in both directions.
    const struct {
        int horz, vert, horzMargin, vertMargin;
        const char *message; // null: accepted
    } cases[] = {{11, 50, 5, 0, "Horizontal margins are too large! No place for picture!"},
                 {12, 50, 5, 0, nullptr},
                 {50, 11, 0, 5, "Vertical margins are too large! No place for picture!"},
                 {50, 12, 0, 5, nullptr}};
    for (const auto &c : cases) {
        // A fresh context for each case keeps the message count below to that case alone.
        DialogsContext app;
        CStitchSizeDlg dlg;
        Open(dlg, {.horz = c.horz, .vert = c.vert, .hasPicture = true});
        TypeInto(dlg.HorzMargin(), QString::number(c.horzMargin));
        TypeInto(dlg.VertMargin(), QString::number(c.vertMargin));
        dlg.accept();
        if (c.message) {
            // A refused OK leaves the dialog open, so the user can correct the margin.
            EXPECT_TRUE(dlg.isVisible());
            ASSERT_EQ(app.ShownMessages().size(), 1u);
            EXPECT_EQ(app.ShownMessages()[0].text, QString::fromLatin1(c.message));
        } else {
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.horz << "x" << c.vert;
            EXPECT_TRUE(app.ShownMessages().empty());
        }
    }
}

TEST(StitchSizeDlg, OkMakesMarginsSymmetric) {
    DialogsContext app;
    CStitchSizeDlg dlg;
    // The sides start out unequal, so the test shows which of them wins: left 4 replaces right 9,
    // and top 3 replaces bottom 1.
    Open(dlg, {.horz = 100, .vert = 80, .left = 4, .top = 3, .right = 9, .bottom = 1, .hasPicture = true});
    EXPECT_EQ(dlg.HorzMargin().text(), QStringLiteral("4"));
    EXPECT_EQ(dlg.VertMargin().text(), QStringLiteral("3"));
    dlg.accept();
    EXPECT_EQ(dlg.Values().right, 4);
    EXPECT_EQ(dlg.Values().bottom, 3);
}

TEST(StitchSizeDlg, ProportionsFollowTheUsersEdit) {
    DialogsContext app;
    CStitchSizeDlg dlg;
    Open(dlg, {.horz = 30, .vert = 20, .propWidth = 3, .propHeight = 2, .hasPicture = true});
    ASSERT_TRUE(dlg.Proportions().GetCheck());
    // The edit typed into leads and the other follows: 300 * 2 / 3 gives 200, and then 50 * 3 / 2
    // gives 75.
    TypeInto(dlg.HorzSize(), QStringLiteral("300"));
    EXPECT_EQ(dlg.VertSize().text(), QStringLiteral("200"));
    TypeInto(dlg.VertSize(), QStringLiteral("50"));
    EXPECT_EQ(dlg.HorzSize().text(), QStringLiteral("75"));
    // Margins count outside the kept ratio.
    TypeInto(dlg.HorzMargin(), QStringLiteral("5"));
    // The picture keeps its width of 75 and the margin is added on both sides, 75 + 2 * 5 = 85,
    // while the height stays 50.
    EXPECT_EQ(dlg.HorzSize().text(), QStringLiteral("85"));
    dlg.accept();
    EXPECT_EQ(dlg.Values().horz, 85);
    EXPECT_EQ(dlg.Values().vert, 50);
}

TEST(StitchSizeDlg, LargeProportionalPairsNeedSixtyFourBits) {
    // The product 10000 * 50000000 is 500000000000, far beyond 32 bits, although the operands and
    // the quotient 5000 all fit in an int.
    EXPECT_EQ(ProportionalSize(10000, 0, 0, 100000000, 50000000), 5000);
    EXPECT_EQ(ProportionalSize(10000, 0, 0, 200000000, 100000000), 5000);
    EXPECT_EQ(ProportionalSize(10, 10, 0, 3, 2), 0); // no room for the picture
    DialogsContext app;
    CStitchSizeDlg dlg;
    // Through the dialog, 10000 * 99990000 / 100000000 gives 9999. Both sizes start at 0 and there
    // is no picture, yet the ratio still applies.
    Open(dlg, {.propWidth = 100000000, .propHeight = 99990000});
    TypeInto(dlg.HorzSize(), QStringLiteral("10000"));
    EXPECT_EQ(dlg.VertSize().text(), QStringLiteral("9999"));
}

TEST(StitchSizeDlg, WithoutProportionsThePairFollowsTheSizes) {
    DialogsContext app;
    CStitchSizeDlg dlg;
    Open(dlg, {.horz = 30, .vert = 20, .propWidth = 3, .propHeight = 2});
    // With the box cleared the height stays 20, and the stored pair becomes the plain sizes 40 and
    // 20, not a reduced 2 and 1.
    dlg.Proportions().SetCheck(0);
    TypeInto(dlg.HorzSize(), QStringLiteral("40"));
    EXPECT_EQ(dlg.VertSize().text(), QStringLiteral("20"));
    EXPECT_EQ(dlg.Values().propWidth, 40);
    EXPECT_EQ(dlg.Values().propHeight, 20);
}

TEST(StitchSizeDlg, OpeningDisablesWhatCannotApply) {
    DialogsContext app;
    const struct {
        int propWidth, propHeight;
        bool hasPicture;
    } cases[] = {{0, 2, true}, {3, 0, false}, {3, 2, false}};
    // Two independent rules are crossed here: the ratio needs both of its numbers to be nonzero,
    // while the margin edits depend on the picture alone. The first case therefore has margins but
    // no ratio.
    for (const auto &c : cases) {
        CStitchSizeDlg dlg;
        Open(dlg, {.propWidth = c.propWidth, .propHeight = c.propHeight, .hasPicture = c.hasPicture});
        const bool pairKnown = c.propWidth != 0 && c.propHeight != 0;
        EXPECT_EQ(dlg.Proportions().isEnabled(), pairKnown);
        EXPECT_EQ(dlg.Proportions().GetCheck(), pairKnown ? 1 : 0);
        EXPECT_EQ(dlg.HorzMargin().isEnabled(), c.hasPicture);
        EXPECT_EQ(dlg.VertMargin().isEnabled(), c.hasPicture);
    }
}

TEST(StitchSizeDlg, SizeTextFollowsUnitsAndFabricCounts) {
    DialogsContext app;
    CStitchSizeDlg dlg;
    // The counts are stitches per metre: 100 / 1000 and 50 / 500 are both 0.1 m, shown as 10.00
    // cm, and the margins 10 / 1000 and 5 / 500 come to 1.00 cm.
    Open(
        dlg,
        {.horz = 100, .vert = 50, .horzRes = 1000, .vertRes = 500, .left = 10, .top = 5, .hasPicture = true});
    EXPECT_EQ(
        dlg.SizeText().text(),
        QStringLiteral("Canvas size - 10.00x10.00 cm\nMargins:\nHorizontal - 1.00 cm Vertical - 1.00 cm"));
    dlg.UnitsList().setCurrentIndex(1);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the test emits it
    // itself. The new figures are 10 / 2.54 = 3.94 and 1 / 2.54 = 0.39.
    emit dlg.UnitsList().activated(1);
    EXPECT_EQ(dlg.SizeText().text(),
              QStringLiteral("Canvas size - 3.94x3.94 inches\nMargins:\nHorizontal - 0.39 "
                             "inches Verical - 0.39 inches"));
    // A fabric count of 0 leaves its figures empty rather than dividing by it.
    const QString format = QStringLiteral("%.2f|%.2f|%.2f|%.2f");
    // The vertical figures are still filled in: 50 / 1000 m is 5.00 cm, and the margin 2 / 1000 m
    // is 0.20 cm.
    EXPECT_EQ(StitchSizeText(format, {.horz = 100, .vert = 50, .horzRes = 0, .vertRes = 1000}, 1, 2),
              QStringLiteral("|5.00||0.20"));
    // A unit code of 2 has no size text, so the result is empty whatever the format.
    EXPECT_EQ(StitchSizeText(format, {.units = 2}, 1, 2), QString());
}

} // namespace
} // namespace lacewyn::test
