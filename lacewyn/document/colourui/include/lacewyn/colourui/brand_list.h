#pragma once
// The thread brands a dialog offers: every readable "*.dat" file of a folder, by file name.
#include <QString>

#include <vector>

namespace lacewyn {

struct BrandEntry {
    QString name; // from the file's header line
    QString path;
};

// The readable brand files of folder ("*.dat" regardless of case), sorted by file name.
std::vector<BrandEntry> ListBrands(const QString &folder);

// The entry of a brand path: the same full path, else the same file name, regardless of case;
// -1 when none matches.
int FindBrand(const std::vector<BrandEntry> &brands, const QString &path);

// Whether the file name of path is "Custom.dat", regardless of case.
bool IsCustomBrandPath(const QString &path);

} // namespace lacewyn
