/*
 * Turns the registry's readers into the open dialog's filter list and picks the entry to
 * preselect. Filters and readers grow together, so that an index into one fits the other. The
 * reader pointers lead into the registry, which must outlive the result.
 */
#include "open_filters.h"

#include "reader_choice.h"
#include "registry.h"
#include "text.h"

namespace imgxio {

OpenFilters BuildOpenFilters(const Registry &registry, const std::string &initialName,
                             const std::string &openFormat, GoneFormat gone, bool aviEntry) {
    OpenFilters out;
    QStringList allMasks;
    int byName = -1, byFormat = -1;
    for (const ConverterEntry &entry : registry.Converters()) {
        if (!(entry.info.capabilities & kConvReader))
            continue;
        // Taken before the append, this is the position the reader's own entry is about to get;
        // skipped converters leave no gap.
        const int index = static_cast<int>(out.filters.size());
        if (byName < 0 && !initialName.empty() && ExtensionMatches(initialName, entry.info.extensionMask))
            byName = index;
        if (byFormat < 0 && EqualsNoCase(entry.info.description, openFormat))
            byFormat = index;
        out.filters << NameFilter(entry.info.filterName, entry.info.extensionMask);
        out.readers.push_back(&entry);
        allMasks << QString(entry.info.extensionMask);
    }
    if (aviEntry) {
        out.filters << NameFilter(QStringLiteral("AVI Files"), QStringLiteral("*.avi"));
        out.readers.push_back(nullptr);
    }
    out.filters << NameFilter(QStringLiteral("All Graphic Files"), allMasks.join(u';'));
    out.readers.push_back(nullptr);
    const int last = static_cast<int>(out.filters.size()) - 1;
    // The file's extension outranks the stored format: for "a.png" a matching PNG reader wins even
    // if another format was used last.
    if (byName >= 0)
        out.preferred = byName;
    else if (openFormat.empty())
        out.preferred = last;
    else if (byFormat >= 0)
        out.preferred = byFormat;
    else
        out.preferred = gone == GoneFormat::FirstEntry ? 0 : last;
    return out;
}

} // namespace imgxio
