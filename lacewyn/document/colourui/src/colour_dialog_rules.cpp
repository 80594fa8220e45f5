/*
 * Supplies the colour dialogs with their decisions: proposed numbers, names, symbols and file
 * paths, mixed colours, and checks on typed names. The functions work from their arguments alone,
 * share no state and change none of the flosses passed in, so they can be called in any order.
 * FormatPrintf fills the text for both the name proposals and the component description, from
 * format strings that the caller supplies.
 */
#include <lacewyn/colourui/colour_dialog_rules.h>

#include <algorithm>
#include <array>

namespace lacewyn {

// The one character after a percent sign is the whole conversion, whatever it is, so numbers must
// arrive already turned into text. "%s %d" with "Red" and "7" gives "Red 7". A conversion with no
// value left yields nothing, and a lone percent sign at the very end is kept.
QString FormatPrintf(const QString &format, const QStringList &values) {
    QString text;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%' || i + 1 >= format.size()) {
            text += format[i];
        } else if (format[++i] == u'%') {
            text += u'%';
        } else if (next < values.size()) {
            text += values[next++];
        }
    }
    return text;
}

int ProposedCustomNumber(const FlossArray &threads) {
    if (threads.empty())
        return 0;
    int largest = 0;
    for (const CFlossColor &thread : threads)
        largest = std::max(largest, static_cast<int>(thread.number));
    return std::min(largest + 1, kMaxCustomNumber);
}

QString ProposedCustomName(const QString &nameFormat, const FlossArray &threads) {
    // Numbers 1 to 9997 are compared with the existing names; 9998 is the fallback and is returned
    // without a check.
    constexpr int kLastName = 9998;
    for (int j = 1; j < kLastName; ++j) {
        const QString name = FormatPrintf(nameFormat, {QString::number(j)});
        if (std::ranges::none_of(threads, [&name](const CFlossColor &thread) { return thread.name == name; }))
            return name;
    }
    return FormatPrintf(nameFormat, {QString::number(kLastName)});
}

QColor MixColours(const FlossArray &components) {
    if (components.empty())
        return QColor(0, 0, 0);
    std::array<int64_t, 3> sums{};
    for (const CFlossColor &floss : components) {
        sums[0] += floss.red;
        sums[1] += floss.green;
        sums[2] += floss.blue;
    }
    const auto count = static_cast<int64_t>(components.size());
    // Integer division drops the fraction, so channels 255 and 0 average to 127.
    return QColor(static_cast<int>(sums[0] / count), static_cast<int>(sums[1] / count),
                  static_cast<int>(sums[2] / count));
}

// Brands keep the order of their first appearance, so A 1, B 5, A 3 passes "1, 3, " for A and then
// "5, " for B. The format has to end with the numbers, or the last cut would remove something
// other than the separator.
QString DescribeComponents(const QString &partFormat, const FlossArray &components) {
    QStringList brands;
    for (const CFlossColor &floss : components)
        if (!brands.contains(floss.brandName))
            brands << floss.brandName;
    QString text;
    for (const QString &brand : brands) {
        QString numbers;
        for (const CFlossColor &floss : components)
            if (floss.brandName == brand)
                numbers += QString::number(floss.number) + QStringLiteral(", ");
        text += FormatPrintf(partFormat, {brand, numbers});
    }
    text.chop(2); // the final ", "
    return text;
}

int LimitWantedColours(int typed, std::optional<int> limit) {
    const int wanted = std::clamp(typed, 2, 255);
    // The limit is applied after the clamp, so it can bring the result below 2.
    return limit ? std::min(wanted, *limit) : wanted;
}

int LowestFreeSymbol(const FlossArray &flosses) {
    std::array<bool, 256> used{};
    for (const CFlossColor &floss : flosses)
        if (floss.symbol >= 0 && floss.symbol < 256)
            used[static_cast<size_t>(floss.symbol)] = true;
    // If all 256 symbols are taken there are at least 256 flosses, so the fallback lies outside
    // the table.
    const auto free = std::ranges::find(used, false);
    return free != used.end() ? static_cast<int>(free - used.begin()) : static_cast<int>(flosses.size());
}

int NextFlossNumber(const FlossArray &flosses) {
    int largest = 1;
    for (const CFlossColor &floss : flosses)
        largest = std::max(largest, static_cast<int>(floss.number));
    // An empty list gives 2, because the search starts from 1. INT32_MAX is returned unchanged, as
    // adding one would overflow.
    return largest == INT32_MAX ? largest : largest + 1;
}

bool IsValidBrandName(const QString &name) {
    if (name.isEmpty() || std::ranges::all_of(name, [](QChar c) { return c == u'.'; }))
        return false;
    return std::ranges::none_of(
        name, [](QChar c) { return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control; });
}

bool IsValidFlossName(const QString &name) {
    return std::ranges::none_of(name, [](QChar c) { return c == u',' || c == u'\r' || c == u'\n'; });
}

QString FreeBrandPath(const QString &folder, const QString &name,
                      const std::function<bool(const QString &)> &taken) {
    QString path = folder + name + QStringLiteral(".dat");
    for (int n = 1; taken(path); ++n) {
        // Suffixes 1 to kMaxBrandNameSuffix are tried after the plain name; an empty path tells
        // the caller that all of them were taken.
        if (n > kMaxBrandNameSuffix)
            return {};
        path = folder + name + QStringLiteral("_%1.dat").arg(n);
    }
    return path;
}

} // namespace lacewyn
