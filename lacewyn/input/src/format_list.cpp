#include <lacewyn/input/picture_dialogs.h>

namespace lacewyn::input {

std::vector<FormatEntry> ParseFormatList(const std::wstring &list) {
    std::vector<FormatEntry> entries;
    size_t at = 0;
    auto next = [&]() {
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

QString DialogFilter(const FormatEntry &entry) {
    QStringList patterns;
    for (const QString &pattern : entry.patterns)
        for (const QString &cased : {pattern, pattern.toLower(), pattern.toUpper()})
            if (!patterns.contains(cased))
                patterns.push_back(cased);
    return entry.name + " (" + patterns.join(u' ') + ")";
}

QString ReplaceExtension(const QString &name, const QString &extension) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > slash + 1 ? name.left(dot) : name;
    return stem + u'.' + extension;
}

} // namespace lacewyn::input
