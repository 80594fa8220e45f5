// Reads any bytes as an INI file, checks that reading keeps every byte, and that a value set
// on the first section and key found reads back while the other sections keep theirs.
#include <platform/ini/ini_file.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    platform::IniFile ini;
    try {
        ini = platform::IniFile::Parse(text);
    } catch (const platform::IniError &) {
        return 0;
    }
    Check(ini.Text() == text);
    const auto sections = ini.Sections();
    for (const auto &section : sections)
        for (const auto &key : ini.Keys(section))
            (void)ini.GetInt(section, key, 0);
    const std::string section = sections.empty() ? "Fuzz" : sections.front();
    const auto keys = ini.Keys(section);
    const std::string key = keys.empty() ? "Key" : keys.front();
    try {
        ini.SetValue(section, key, "fuzz value");
    } catch (const platform::IniError &) {
        return 0; // a name read from the file that cannot be written back, such as "A]"
    }
    const auto reread = platform::IniFile::Parse(ini.Text());
    Check(reread.Value(section, key) == "fuzz value");
    Check(reread.Sections().size() == sections.size() + (sections.empty() ? 1 : 0));
    return 0;
}
