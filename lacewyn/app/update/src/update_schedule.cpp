/*
 * Converts the day of the last update check to and from text and decides whether another check is
 * due. FormatCheckDate writes the year, month, day order that ParseCheckDate reads. DaysSince
 * turns the date into a day count, which CheckIsDue weighs against the interval.
 */
#include <lacewyn/update/update_schedule.h>

#include <cstdlib>
#include <ctime>

namespace lacewyn {

QString FormatCheckDate(const QDate &date) {
    // Noon keeps the day clear of clock changes around midnight.
    return FormatDate(QDateTime(date, QTime(12, 0)), "%y,%m,%d");
}

std::optional<QDate> ParseCheckDate(const QString &text) {
    // As "%d,%d,%d" reads it, with strtol so that long digit runs cannot overflow.
    const QByteArray bytes = text.toLatin1();
    const char *p = bytes.constData();
    long fields[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && *p++ != ',')
            return std::nullopt;
        char *end = nullptr;
        fields[i] = std::strtol(p, &end, 10);
        if (end == p)
            return std::nullopt;
        p = end;
    }
    // Checked while still long, before the casts to int could cut a value down; "24,3,7" becomes 7
    // March 2024.
    if (fields[0] < 0 || fields[0] > 99 || fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31)
        return std::nullopt;
    const QDate date(2000 + static_cast<int>(fields[0]), static_cast<int>(fields[1]),
                     static_cast<int>(fields[2]));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

int64_t DaysSince(const QDate &last, const QDateTime &now) {
    const QDateTime midnight(last, QTime(0, 0));
    // Counts from local midnight, so 23:00 two days later still gives 2.
    return midnight.secsTo(now) / 86400;
}

bool CheckIsDue(int64_t days, int interval, bool forced) {
    return forced ? days >= 0 : days >= interval;
}

QString FormatDate(const QDateTime &time, const char *format) {
    const std::time_t value = time.toSecsSinceEpoch();
    std::tm local{};
    if (!localtime_r(&value, &local))
        return {};
    char buffer[128];
    const size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    // strftime returns 0 when the text does not fit, and the buffer must not be read then.
    return length == 0 ? QString() : QString::fromLocal8Bit(buffer, static_cast<qsizetype>(length));
}

} // namespace lacewyn
