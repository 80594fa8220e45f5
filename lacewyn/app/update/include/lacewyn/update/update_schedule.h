#pragma once
// When an update check is due: the date of the last check is kept as "%y,%m,%d" of the local
// date, and the check runs once the days since then reach the stored interval.
#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace lacewyn {

inline constexpr int kDefaultCheckInterval = 7;

// "%y,%m,%d" of the date: two-digit year, month, day.
QString FormatCheckDate(const QDate &date);
// The date a stored text names ("%d,%d,%d" read as year - 2000, month, day); none when it
// cannot be read or names no real date.
std::optional<QDate> ParseCheckDate(const QString &text);
// Whole days from local midnight of last to now, truncated toward zero (a date tomorrow
// gives 0, later ones negative).
int64_t DaysSince(const QDate &last, const QDateTime &now);
// A forced check runs from day 0, the periodic one once the interval is reached.
bool CheckIsDue(int64_t days, int interval, bool forced);
// The local time formatted by a strftime-style format into at most 128 characters; "" when
// the formatting fails.
QString FormatDate(const QDateTime &time, const char *format);

} // namespace lacewyn
