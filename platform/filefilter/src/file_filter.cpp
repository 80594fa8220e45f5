/*
 * Splits a null-separated format list into entries and builds the filter text of file dialogs,
 * where each pattern list goes through DialogPatterns for its two cases and the removal of
 * duplicates.
 */
#include <platform/filefilter/file_filter.h>

namespace platform {

std::vector<FormatEntry> ParseFormatList(const std::wstring &list) {
    std::vector<FormatEntry> entries;
    size_t at = 0;
    auto next = [&]() {
        // A last text without a null ends at the list's end; at then lies past it, which the loop
        // and the check after the name catch before substr could throw.
        const size_t end = std::min(list.find(L'\0', at), list.size());
        QString text = QString::fromStdWString(list.substr(at, end - at));
        at = end + 1;
        return text;
    };
    while (at < list.size()) {
        const QString name = next();
        if (name.isEmpty() || at >= list.size())
            break;
        const QString patterns = next();
        if (patterns.isEmpty())
            break;
        entries.push_back({name, patterns.split(u';', Qt::SkipEmptyParts)});
    }
    return entries;
}

QString DialogPatterns(const QStringList &patterns) {
    QStringList out;
    for (const QString &pattern : patterns) {
        const QString trimmed = pattern.trimmed();
        // The contains test respects case, so *.jpg and *.JPG both stay while *.* appears once.
        for (const QString &cased : {trimmed.toLower(), trimmed.toUpper(), trimmed})
            if (!cased.isEmpty() && !out.contains(cased))
                out << cased;
    }
    return out.join(u' ');
}

QString DialogFilter(const QString &name, const QStringList &patterns) {
    return name + QStringLiteral(" (") + DialogPatterns(patterns) + u')';
}

QString BuildReadFilter(const QString &allSupported,
                        const std::vector<std::pair<QString, QString>> &formats) {
    QStringList all;
    QStringList entries;
    for (const auto &[description, patterns] : formats) {
        const QStringList split = patterns.split(u';', Qt::SkipEmptyParts);
        all << split;
        entries << DialogFilter(description, split);
    }
    // Prepended last, since all is complete only after the loop.
    entries.prepend(DialogFilter(allSupported, all));
    return entries.join(QStringLiteral(";;"));
}

} // namespace platform
