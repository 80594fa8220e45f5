#include <lacewyn/input/library/projects_ctrl.h>

#include <QCollator>
#include <QDir>

#include <algorithm>

namespace lacewyn {

namespace {

// The folder search returns entries in no useful order.
QStringList SortedByName(QStringList names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::ranges::sort(names, [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

} // namespace

QStringList SortedSubfolders(const QString &folder) {
    return SortedByName(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot));
}

QStringList SortedPieceFiles(const QString &folder) {
    QStringList pieces;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        if (name.endsWith(QStringLiteral(".cse"), Qt::CaseInsensitive))
            pieces << name;
    return SortedByName(pieces);
}

} // namespace lacewyn
