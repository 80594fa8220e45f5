#pragma once
// The open dialogs' filter entries: one per reader in registry order, then "All Graphic Files"
// with every reader's masks. Linux matches case, so every pattern is given in both cases.
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace imgxio {

class Registry;
struct ConverterEntry;

// Qt's name filter "Name (*.png *.PNG)" of a ";"-separated mask.
QString NameFilter(const QString &name, const QString &mask);

struct OpenFilters {
    QStringList filters;
    // The reader of each entry; null for "All Graphic Files" and the AVI entry.
    std::vector<const ConverterEntry *> readers;
    int preferred = 0;
};

// What to preselect when the stored format's reader is gone: the first entry (the open-file
// call) or "All Graphic Files" (the dialog class).
enum class GoneFormat { FirstEntry, AllFiles };

// Preselects the first reader whose mask matches `initialName`, else the reader named by
// `openFormat` (without regard to case), else as `gone` says; an empty `openFormat` selects
// "All Graphic Files".
OpenFilters BuildOpenFilters(const Registry &registry, const std::string &initialName,
                             const std::string &openFormat, GoneFormat gone, bool aviEntry);

} // namespace imgxio
