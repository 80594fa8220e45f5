#pragma once
// File-dialog filters over imgxio's format lists. Linux matches names with case, so every pattern
// is offered in both cases: "JPEG (*.jpg *.JPG *.jpeg *.JPEG)".
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct FormatEntry {
    QString name;
    QStringList patterns; // "*.JPG", "*.JPEG"
};

// Entries of a null-separated list (name, patterns joined by ";"), up to an empty text.
std::vector<FormatEntry> ParseFormatList(const std::wstring &list);
// Each pattern in lower then upper case (and as given when it mixes cases), space-separated.
QString DialogPatterns(const QStringList &patterns);
// "Name (patterns)" as Qt's file dialog takes it.
QString DialogFilter(const QString &name, const QStringList &patterns);
inline QString DialogFilter(const FormatEntry &entry) {
    return DialogFilter(entry.name, entry.patterns);
}
// The whole filter of an open dialog: `allSupported` with every pattern first, then each format
// (description, ";"-separated patterns), joined by ";;".
QString BuildReadFilter(const QString &allSupported, const std::vector<std::pair<QString, QString>> &formats);

} // namespace platform
