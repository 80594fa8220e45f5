/*
 * Turns a folder's .dat files into named brand entries and finds an entry again from a stored
 * path.
 */
#include <lacewyn/colourui/brand_list.h>

#include <lacewyn/document/model/errors.h>
#include <lacewyn/document/model/floss_brand.h>

#include <QDir>
#include <QFileInfo>

namespace lacewyn {

std::vector<BrandEntry> ListBrands(const QString &folder) {
    std::vector<BrandEntry> brands;
    const QDir dir(folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        const QString path = dir.filePath(file);
        try {
            // Entries stay in the order of their file names, which need not be the order of the
            // brand names shown.
            brands.push_back({CFlossBrand(path).Name(), path});
        } catch (const std::exception &) {
            // An unreadable brand is not offered.
        }
    }
    return brands;
}

int FindBrand(const std::vector<BrandEntry> &brands, const QString &path) {
    for (size_t i = 0; i < brands.size(); ++i)
        if (brands[i].path.compare(path, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    // A second pass, so a whole path matching anywhere in the list beats an earlier entry with the
    // same file name in another folder.
    const QString name = QFileInfo(path).fileName();
    for (size_t i = 0; i < brands.size(); ++i)
        if (!name.isEmpty() && QFileInfo(brands[i].path).fileName().compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool IsCustomBrandPath(const QString &path) {
    return QFileInfo(path).fileName().compare(QStringLiteral("Custom.dat"), Qt::CaseInsensitive) == 0;
}

} // namespace lacewyn
