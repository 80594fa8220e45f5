// Dates of the update schedule.
#include <lacewyn/update/update_schedule.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// Years count from 2000, so 5 reads as 2005 and only 0 to 99 are accepted. Fields in range must
// still form a real date: 26,02,30 is refused.
TEST(CheckDate, FormatsTwoDigitFieldsAndReadsThemBack) {
    EXPECT_EQ(FormatCheckDate(QDate(2026, 3, 4)), "26,03,04");
    EXPECT_EQ(ParseCheckDate(QStringLiteral("26,03,04")), QDate(2026, 3, 4));
    EXPECT_EQ(ParseCheckDate(QStringLiteral("5,1,2 trailing")), QDate(2005, 1, 2));
    EXPECT_EQ(ParseCheckDate(QStringLiteral(" 7, 8, 9")), QDate(2007, 8, 9));
    for (const char *bad :
         {"", "26", "26,03", "26;03;04", "26,00,04", "26,02,30", "-1,1,1", "100,1,1", "x,1,1"})
        EXPECT_FALSE(ParseCheckDate(QString::fromLatin1(bad))) << bad;
}

TEST(CheckSchedule, DaysTruncateTowardZeroAndDecideTheCheck) {
    const QDateTime now(QDate(2026, 3, 14), QTime(10, 0));
    EXPECT_EQ(DaysSince(QDate(2026, 3, 14), now), 0);
    EXPECT_EQ(DaysSince(QDate(2026, 3, 7), now), 7);
    // Midnight of the 15th is 14 hours ahead, which truncates to 0; the 17th is 2 days and 14
    // hours ahead, giving -2.
    EXPECT_EQ(DaysSince(QDate(2026, 3, 15), now), 0);
    EXPECT_EQ(DaysSince(QDate(2026, 3, 17), now), -2);
    EXPECT_TRUE(CheckIsDue(7, 7, false));
    EXPECT_FALSE(CheckIsDue(6, 7, false));
    // With the last argument true, 0 days suffice despite the interval of 7, but a negative count
    // does not.
    EXPECT_TRUE(CheckIsDue(0, 7, true));
    EXPECT_FALSE(CheckIsDue(-1, 7, true));
    EXPECT_TRUE(CheckIsDue(0, 0, false));
}

TEST(FormatDate, FormatsLocalTimeAndAnswersEmptyWhenNothingFits) {
    const QDateTime time(QDate(2024, 2, 29), QTime(13, 5, 9));
    EXPECT_EQ(FormatDate(time, "%Y-%m-%d %H:%M:%S"), "2024-02-29 13:05:09");
    EXPECT_EQ(FormatDate(time, ""), "");
    // The temporary string lives until the full expression ends, so its pointer stays valid during
    // the call.
    EXPECT_EQ(FormatDate(time, std::string(200, 'x').c_str()), "");
}

} // namespace
} // namespace lacewyn
