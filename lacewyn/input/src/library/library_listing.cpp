#include <lacewyn/input/library/projects_ctrl.h>

#include <QCollator>
#include <QDir>

#include <algorithm>
#include <utility>
#include <vector>

namespace lacewyn {

namespace {

// The folder search returns entries in no useful order.
// Each name's collation key is made once, not once per comparison.
QStringList SortedByName(const QStringList &names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(static_cast<std::size_t>(names.size()));
    for (const QString &name : names)
        keyed.emplace_back(collator.sortKey(name), name);
    std::ranges::sort(keyed, [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto &[key, name] : keyed)
        sorted << name;
    return sorted;
}

} // namespace

// Unsorted: the names are sorted by their collation keys above, and the folder's own name sort
// would cost as much again.
QStringList SortedSubfolders(const QString &folder) {
    return SortedByName(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted));
}

QStringList SortedPieceFiles(const QString &folder) {
    QStringList pieces;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Unsorted))
        if (name.endsWith(QStringLiteral(".cse"), Qt::CaseInsensitive))
            pieces << name;
    return SortedByName(pieces);
}

} // namespace lacewyn
