// A language library for tests: its own strings, and bitmaps served at :/locres/.
#include <platform/module/module_strings.h>

namespace {
constexpr platform::KvModuleString kStrings[] = {
    {129, "Stickprojekte"},
    {9001, "nur in der Sprachbibliothek"},
    {57344, "Lokaler Titel"},
};
} // namespace

KV_EXPORT_MODULE_STRINGS(kStrings);
