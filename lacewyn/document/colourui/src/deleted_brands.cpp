/*
 * Remembers the file names of deleted brands in one settings entry, joined by slashes. Each call
 * reads the entry afresh and writes it back only if the list changed, so nothing is cached here.
 */
#include <lacewyn/colourui/deleted_brands.h>

#include <lacewyn/appcontext.h>

namespace lacewyn {
namespace {

const QString kSection = QStringLiteral("BRANDS");
const QString kKey = QStringLiteral("DELETED");

void Store(const QStringList &names) {
    // The slash is the separator, so a file name containing one would come back as two.
    App().Settings().WriteProfileString(kSection, kKey, names.join(u'/'));
}

} // namespace

QStringList DeletedBrandNames() {
    return App().Settings().GetProfileString(kSection, kKey).split(u'/', Qt::SkipEmptyParts);
}

void RememberDeletedBrand(const QString &fileName) {
    QStringList names = DeletedBrandNames();
    // Case is ignored, so "Silk.dat" and "silk.dat" take up one entry and the first spelling
    // stays.
    if (!names.contains(fileName, Qt::CaseInsensitive)) {
        names << fileName;
        Store(names);
    }
}

void ForgetDeletedBrand(const QString &fileName) {
    QStringList names = DeletedBrandNames();
    if (names.removeIf(
            [&](const QString &name) { return name.compare(fileName, Qt::CaseInsensitive) == 0; }) > 0)
        Store(names);
}

} // namespace lacewyn
