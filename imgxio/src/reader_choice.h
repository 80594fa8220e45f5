#pragma once
// Which converter reads a file: by the name's extension, then by content.
#include <imgxio/convert.h>

#include <string>

namespace imgxio {

class Registry;

// True when the name's extension matches one of the mask's "*.EXT" patterns ("?" one
// character, "*" the rest), compared without regard to ASCII case. A wide name compares whole
// characters.
bool ExtensionMatches(const std::string &fileName, const char *mask);
bool ExtensionMatches(const std::wstring &fileName, const char *mask);

// Whether converter `index` takes the stream (converters without a content probe always do).
bool ConverterAccepts(const Registry &registry, int index, IOStream &stream);

// The index of the reader for the stream, or -1. `preferred` is a converter index or -1.
int ChooseReader(const Registry &registry, IOStream &stream, const std::string &fileName, int preferred);
int ChooseReader(const Registry &registry, IOStream &stream, const std::wstring &fileName, int preferred);

} // namespace imgxio
