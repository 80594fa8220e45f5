/*
 * Offers the registered converters as file types, either as packed lists for a host's own dialogs
 * or in a save dialog run here. Both select converters by capability and, for saving, by the pixel
 * formats a writer takes. The select-and-write calls ask the source for its format, let the user
 * choose a name, then pass that name to the write functions. Narrow and wide entry points share
 * the same core and convert text at the edges.
 */
#include "errors.h"
#include "open_filters.h"
#include "reader_choice.h"
#include "registry.h"
#include "text.h"
#include "writer_choice.h"

#include <imgxio/imgxio.h>

#include <platform/filefilter/file_filter.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <functional>
#include <vector>

namespace imgxio {

namespace {

using Listed = std::function<bool(const ConvDllInfo &)>;

// Measures (null buffer or size 0) or fills whole entries "filter\0mask\0".
template <typename Char> int FillList(Char *buffer, unsigned size, const Listed &listed) {
    const auto &list = TheRegistry().Converters();
    const bool measuring = buffer == nullptr || size == 0;
    // With no converters, measuring still returns 1, the same as when none of them is listed.
    if (list.empty())
        return measuring ? 1 : 0;
    // Sizes count characters, not bytes, and start with one unit beyond the entries. A single
    // entry "PNG" with "*.png" measures 1 + 3 + 5 + 2 = 11.
    uint64_t total = 1;
    int written = 0;
    Char *out = buffer;
    for (const ConverterEntry &entry : list) {
        if (!listed(entry.info))
            continue;
        std::basic_string<Char> filter, mask;
        if constexpr (sizeof(Char) == 1) {
            filter = entry.info.filterName, mask = entry.info.extensionMask;
        } else {
            filter = ToWide(entry.info.filterName), mask = ToWide(entry.info.extensionMask);
        }
        total += filter.size() + mask.size() + 2;
        if (measuring)
            continue;
        // Stops at the first entry that does not fit, even if a later one would, so the result is
        // a whole-entry prefix of the list. The extra unit counts here too: the 11-unit entry
        // above is left out of a buffer of 10.
        if (total > size)
            break;
        std::memcpy(out, filter.c_str(), (filter.size() + 1) * sizeof(Char));
        out += filter.size() + 1;
        std::memcpy(out, mask.c_str(), (mask.size() + 1) * sizeof(Char));
        out += mask.size() + 1;
        ++written;
    }
    // The two modes return different things: a size in characters when measuring, the number of
    // entries when filling.
    return measuring ? static_cast<int>(total) : written;
}

bool IsReader(const ConvDllInfo &info) {
    return info.capabilities & kConvReader;
}
bool IsWriter(const ConvDllInfo &info) {
    return info.capabilities & kConvWriter;
}
Listed TakesFormat(uint32_t mask) {
    // The mask is captured by value because the returned function outlives this call.
    return [mask](const ConvDllInfo &info) { return IsWriter(info) && (info.writerFormats & mask); };
}

bool KnownFormat(int format) {
    return WriterFormatMask(format) != 0;
}

// The last extension of a mask: from its last "." to the end of that pattern.
std::string LastExtension(const std::string &mask) {
    // "*.jpg;*.jpeg" gives ".jpeg", and "*.tif" gives ".tif".
    size_t dot = mask.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    size_t end = mask.find(';', dot);
    return mask.substr(dot, end == std::string::npos ? std::string::npos : end - dot);
}

} // namespace

QString NameFilter(const QString &name, const QString &mask) {
    return platform::DialogFilter(name, mask.split(u';', Qt::SkipEmptyParts));
}

// The save dialog over the writers that take `format`; `path` proposes and receives the name.
int SelectFileToWrite(QWidget *owner, int format, std::string &path) {
    if (!KnownFormat(format))
        return 0;
    Registry &registry = TheRegistry();
    const uint32_t mask = WriterFormatMask(format);
    // Filters are built in this same order, so a position in one list is valid in the other. The
    // pointers refer to entries owned by the registry.
    std::vector<const ConverterEntry *> writers;
    for (const ConverterEntry &entry : registry.Converters())
        if (IsWriter(entry.info) && (entry.info.writerFormats & mask))
            writers.push_back(&entry);
    // Reported to the user, unlike an unknown format, which returns 0 silently.
    if (writers.empty()) {
        Report(owner, Own(kNoWriter), "", nullptr);
        return 0;
    }
    const std::string saveFormat = registry.Setting("Settings", "SaveFormat");
    // The writer is preselected in three steps: one whose mask matches the proposed name, then one
    // whose description equals the saved SaveFormat, then the first in the list. Each loop runs
    // only while nothing has been found, so the name wins over the setting.
    int preferred = -1;
    for (size_t i = 0; i < writers.size() && preferred < 0; ++i)
        if (ExtensionMatches(path, writers[i]->info.extensionMask))
            preferred = static_cast<int>(i);
    for (size_t i = 0; i < writers.size() && preferred < 0; ++i)
        if (EqualsNoCase(writers[i]->info.description, saveFormat))
            preferred = static_cast<int>(i);
    QStringList filters;
    for (const ConverterEntry *writer : writers)
        filters << NameFilter(writer->info.filterName, writer->info.extensionMask);
    QString folder = QString::fromStdString(registry.Setting("Settings", "SaveDir"));
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[preferred < 0 ? 0 : preferred]);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(QString::fromStdString(path));
    // Another file type keeps only the bare name, so the new type's extension can follow.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &) {
        const QStringList chosenFiles = dialog.selectedFiles();
        // completeBaseName removes the folder and only the last extension: "scan.v2.png" becomes
        // "scan.v2".
        if (!chosenFiles.isEmpty())
            dialog.selectFile(QFileInfo(chosenFiles.first()).completeBaseName());
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    const QString chosen = dialog.selectedFiles().first();
    const QString selected = dialog.selectedNameFilter();
    std::string name = chosen.toStdString();
    const std::string title = FileTitle(name);
    // An extension is added only when the title has no dot at all: "photo" with "*.png" becomes
    // "photo.png", but "photo.v2" stays as typed.
    if (title.find('.') == std::string::npos) {
        // Looked up by filter text, so of two writers with identical filters the first supplies
        // the extension.
        int index = static_cast<int>(filters.indexOf(selected));
        if (index >= 0)
            name += LastExtension(writers[static_cast<size_t>(index)]->info.extensionMask);
    }
    // Reached only after the user accepts, so a cancelled dialog leaves both the caller's name and
    // the saved folder unchanged.
    path = name;
    registry.SetSetting("Settings", "SaveDir", QFileInfo(chosen).absolutePath().toStdString());
    return 1;
}

} // namespace imgxio

using namespace imgxio;

int ImExp_FillReadFormatsInfo(char *buffer, unsigned size) {
    return FillList(buffer, size, IsReader);
}
// The size is in wchar_t units, matching what the measuring call returns.
int ImExp_FillReadFormatsInfoW(wchar_t *buffer, unsigned size) {
    return FillList(buffer, size, IsReader);
}
int ImExp_FillSaveFormatsInfo(char *buffer, unsigned size) {
    return FillList(buffer, size, IsWriter);
}
int ImExp_FillSaveFormatsInfoW(wchar_t *buffer, unsigned size) {
    return FillList(buffer, size, IsWriter);
}

// An unknown format gives 0 even when measuring, while a known one without writers measures 1.
int ImExp_FillSaveFormatsInfoEx(char *buffer, unsigned size, int format) {
    return KnownFormat(format) ? FillList(buffer, size, TakesFormat(WriterFormatMask(format))) : 0;
}
int ImExp_FillSaveFormatsInfoExW(wchar_t *buffer, unsigned size, int format) {
    return KnownFormat(format) ? FillList(buffer, size, TakesFormat(WriterFormatMask(format))) : 0;
}

// The path is both input and output: it proposes a name and must have room for 260 bytes, whatever
// the length of that name.
int ImExp_SelectFileToWrite(QWidget *owner, int format, char *path) {
    if (!path)
        return 0;
    std::string name(path);
    if (!SelectFileToWrite(owner, format, name))
        return 0;
    CopyField(path, 260, name);
    return 1;
}

int ImExp_SelectFileToWriteW(QWidget *owner, int format, wchar_t *path) {
    if (!path)
        return 0;
    std::string name = ToUtf8(path);
    if (!SelectFileToWrite(owner, format, name))
        return 0;
    std::wstring wide = ToWide(name);
    // At most 259 characters are kept, so with the terminator copied below the caller's buffer
    // needs 260 wchar_t.
    wide.resize(std::min<size_t>(wide.size(), 259));
    std::wmemcpy(path, wide.c_str(), wide.size() + 1);
    return 1;
}

int ImExp_SelectFileAndWrite(const CAbstractWriteWA *source, QWidget *owner, char *path, int *resultSlot,
                             CProgress *progress, char **passThrough, int passThroughValue) {
    if (!source)
        return 0;
    int format = 0;
    // The format is needed before the dialog opens, because it decides which writers are offered.
    source->GetFormat(0, 0, &format);
    // Cancelling, a null path or having no writer ends here with 0, before anything is written and
    // with resultSlot untouched.
    if (!ImExp_SelectFileToWrite(owner, format, path))
        return 0;
    return ImExp_WriteFile(source, owner, path, resultSlot, progress, passThrough, passThroughValue);
}

int ImExp_SelectFileAndWriteW(const CAbstractWriteWA *source, QWidget *owner, wchar_t *path, int *resultSlot,
                              CProgress *progress, char **passThrough, int passThroughValue) {
    if (!source)
        return 0;
    int format = 0;
    source->GetFormat(0, 0, &format);
    // On success path holds the chosen name, including any added extension, and the write call
    // below uses that same buffer.
    if (!ImExp_SelectFileToWriteW(owner, format, path))
        return 0;
    return ImExp_WriteFileW(source, owner, path, resultSlot, progress, passThrough, passThroughValue);
}
