/*
 * Picks the converter that is to read an opened file. The caller's preferred converter is asked
 * first, then the readers whose mask fits the file name, and only if no mask fits are readers
 * asked by content alone. The first to accept wins, so the registry's order decides between
 * several candidates. The entry that takes just a file name opens the file itself, turns a format
 * name into the preferred index and hands back the description of the choice.
 */
#include "reader_choice.h"

#include "converter_library.h"
#include "file_stream.h"
#include "registry.h"
#include "text.h"

#include <imgxio/imgxio.h>

namespace imgxio {

namespace {

template <typename Char> Char Fold(Char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char> bool MatchesMask(const std::basic_string<Char> &name, const char *mask) {
    size_t dot = name.find_last_of(Char('.'));
    if (dot == std::basic_string<Char>::npos)
        return false;
    // The last dot belongs to a folder, as in pics.old/scan, so the name has no extension.
    if (name.find(Char('/'), dot) != std::basic_string<Char>::npos)
        return false;
    const Char *ext = name.c_str() + dot;
    const char *p = mask;
    // Each round moves to the next dot in the mask and compares from there, so *.JP? takes .jpg
    // and .JP2 but not .jp, which runs out before the question mark.
    while (*p) {
        while (*p && *p != '.' && *p != ';')
            ++p;
        if (*p != '.') {
            if (*p == ';')
                ++p;
            continue;
        }
        const Char *e = ext;
        bool matched = false;
        for (;;) {
            char m = *p;
            if (m == '*') {
                matched = true;
                break;
            }
            if (m == '\0' || m == ';') {
                matched = *e == 0;
                break;
            }
            if (*e == 0)
                break;
            // A mask byte above 127 would turn negative where char is signed; through unsigned
            // char, 0xE9 becomes the wide character 0xE9.
            if (m != '?' && Fold<Char>(static_cast<unsigned char>(m)) != Fold(*e))
                break;
            ++p;
            ++e;
        }
        if (matched)
            return true;
        while (*p && *p != ';')
            ++p;
        if (*p == ';')
            ++p;
    }
    return false;
}

template <typename Name>
int Choose(const Registry &registry, IOStream &stream, const Name &fileName, int preferred) {
    const auto &list = registry.Converters();
    if (list.empty())
        return -1;
    if (registry.At(preferred) && ConverterAccepts(registry, preferred, stream))
        return preferred;
    bool someMaskMatched = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const ConvDllInfo &info = list[i].info;
        if (!(info.capabilities & kConvReader) || !ExtensionMatches(fileName, info.extensionMask))
            continue;
        someMaskMatched = true;
        if (static_cast<int>(i) != preferred && ConverterAccepts(registry, static_cast<int>(i), stream))
            return static_cast<int>(i);
    }
    // Readers whose mask fits have the last word: if they refuse the content, no other is tried.
    if (someMaskMatched)
        return -1;
    // ConverterAccepts says yes for a converter without a probe whatever the stream holds, so only
    // those with one may be asked here.
    for (size_t i = 0; i < list.size(); ++i) {
        const ConvDllInfo &info = list[i].info;
        if ((info.capabilities & kConvReader) && (info.capabilities & kConvProbe) &&
            static_cast<int>(i) != preferred && ConverterAccepts(registry, static_cast<int>(i), stream))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

bool ExtensionMatches(const std::string &fileName, const char *mask) {
    return MatchesMask(fileName, mask);
}
bool ExtensionMatches(const std::wstring &fileName, const char *mask) {
    return MatchesMask(fileName, mask);
}

bool ConverterAccepts(const Registry &registry, int index, IOStream &stream) {
    const ConverterEntry *entry = registry.At(index);
    if (!entry)
        return false;
    if (!(entry->info.capabilities & kConvProbe))
        return true;
    ConverterLibrary library(entry->path);
    // A probe that is announced but cannot be found, or that throws, counts as a refusal.
    auto check = library.Find<RDCheckFileFn>("RDCheckFile");
    if (!check)
        return false;
    try {
        return check(&stream, registry.IniPath().c_str()) != 0;
    } catch (...) {
        return false;
    }
}

int ChooseReader(const Registry &registry, IOStream &stream, const std::string &fileName, int preferred) {
    return Choose(registry, stream, fileName, preferred);
}

int ChooseReader(const Registry &registry, IOStream &stream, const std::wstring &fileName, int preferred) {
    return Choose(registry, stream, fileName, preferred);
}

} // namespace imgxio

// formatName goes both ways: on entry the description to try first, on success the chosen one, so
// it needs room for 128 characters. When the result is 0 it keeps its text.
int FindReader(const char *fileName, char *formatName) {
    using namespace imgxio;
    if (!fileName)
        return 0;
    CImExp_FileStream stream;
    if (!stream.OpenRead(fileName))
        return 0;
    Registry &registry = TheRegistry();
    int preferred = formatName ? registry.FindByDescription(formatName) : -1;
    int chosen = ChooseReader(registry, stream, fileName, preferred);
    if (chosen < 0)
        return 0;
    if (formatName)
        CopyField(formatName, 128, registry.At(chosen)->info.description);
    return 1;
}
