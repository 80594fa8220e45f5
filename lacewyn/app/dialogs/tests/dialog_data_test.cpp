/*
 * Checks the conversion between a stored fabric count and the one shown in the preferred unit,
 * then the helpers that move numbers between dialog controls and values. The count tests are plain
 * arithmetic and need no application context. The exchange tests build a DialogsContext first,
 * because a refused entry is reported through a message that the context records. Text goes in
 * through TypeInto and comes out of ExchangeInt as a number or nullopt.
 */
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/dialog_data.h>
#include <lacewyn/dialogs/fabric_count.h>

#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

// The stored figure behaves as stitches per metre. 552 / 100 = 5.52 is cut to 5 per centimetre,
// and 552 * 0.0254 = 14.02 is cut to 14 per inch. The way back rounds up: 14 / 0.0254 = 551.2 is
// stored as 552.
TEST(FabricCount, KnownCountsConvertBothWays) {
    EXPECT_EQ(ShownCount(552, kUnitsCentimeters), 5);
    EXPECT_EQ(ShownCount(552, kUnitsInches), 14);
    EXPECT_EQ(StoredCount(14, kUnitsInches), 552);
    EXPECT_EQ(StoredCount(18, kUnitsInches), 709);
    EXPECT_EQ(StoredCount(7, kUnitsCentimeters), 700);
    // A unit that is neither centimetres nor inches has no count in either direction.
    EXPECT_EQ(ShownCount(552, 2), std::nullopt);
    EXPECT_EQ(StoredCount(14, 2), std::nullopt);
}

// Rounding up on storing is what makes this hold: 14 per inch stored as 551 would read back as
// 13.99 and be cut to 13.
TEST(FabricCount, EveryCountPerInchRoundTrips) {
    for (int perInch = 1; perInch <= 200; ++perInch)
        EXPECT_EQ(ShownCount(*StoredCount(perInch, kUnitsInches), kUnitsInches), perInch) << perInch;
}

TEST(DialogData, ExchangeRefusesBadTextWithTheStandardMessage) {
    const struct {
        const char *text;
        const char *message;
    } cases[] = {{"0", "Please enter an integer between 1 and 200."},
                 {"201", "Please enter an integer between 1 and 200."},
                 {"", "Please enter an integer."},
                 {"1.5", "Please enter an integer."}};
    for (const auto &c : cases) {
        // A fresh context for each case keeps the message count at exactly one.
        DialogsContext app;
        QSpinBox spin;
        spin.setRange(1, 200);
        TypeInto(spin, QString::fromLatin1(c.text));
        EXPECT_EQ(ExchangeInt(spin), std::nullopt) << c.text;
        ASSERT_EQ(app.ShownMessages().size(), 1u) << c.text;
        EXPECT_EQ(app.ShownMessages()[0].text, QString::fromLatin1(c.message));
    }
}

TEST(DialogData, ExchangeReadsANumberInRange) {
    DialogsContext app;
    QSpinBox spin;
    spin.setRange(1, 200);
    // Blanks around the number are tolerated, and 200 is still inside the range.
    TypeInto(spin, QStringLiteral(" 200 "));
    EXPECT_EQ(ExchangeInt(spin), 200);
    EXPECT_TRUE(app.ShownMessages().empty());
}

TEST(DialogData, QuietWritesNotifyNobody) {
    QSpinBox spin;
    spin.setRange(1, 200);
    // The spy watches the inner line edit, since a quiet write must not raise even that signal.
    QSignalSpy edits(&SpinEdit(spin), &QLineEdit::textChanged);
    WriteSpinQuietly(spin, 250);
    EXPECT_EQ(spin.text(), QStringLiteral("250")); // shown as is for the range check to refuse
    EXPECT_EQ(edits.count(), 0);
}

TEST(DialogData, FormatsAndFills) {
    // Numbers are written with up to six significant digits and no trailing zeros.
    EXPECT_EQ(FormatDialogFloat(2.54), QStringLiteral("2.54"));
    EXPECT_EQ(FormatDialogFloat(1.0 / 3.0), QStringLiteral("0.333333"));
    // A placeholder without a value is removed: the third %d vanishes but its dot stays.
    EXPECT_EQ(FillPlaceholders(QStringLiteral("V %d.%d.%d"), QStringLiteral("%d"), {"4", "5"}),
              QStringLiteral("V 4.5."));
}

} // namespace
} // namespace lacewyn::test
