// CONVERT.INI text and extension masks come from outside: parse, query, rewrite and match them.
// The first line of an input is a file name matched against every key's value as a mask.
#include "../../imgxio/src/ini_file.h"
#include "../../imgxio/src/reader_choice.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string name = text.substr(0, text.find('\n'));
    imgxio::IniFile ini = imgxio::IniFile::Parse(text);
    for (const char *section : {"Converters", "Settings"}) {
        for (const std::string &key : ini.Keys(section)) {
            std::string value = ini.Value(section, key).value_or("");
            imgxio::ExtensionMatches(name, value.c_str());
            imgxio::ExtensionMatches(std::wstring(name.begin(), name.end()), value.c_str());
        }
    }
    // Values are read back trimmed, so the round trip is checked on a trimmed one.
    std::string value = name;
    value.erase(0, value.find_first_not_of(" \t\r"));
    value.erase(value.find_last_not_of(" \t\r") + 1);
    ini.SetValue("Settings", "SaveDir", value);
    ini.RemoveSection("Converters");
    imgxio::IniFile again = imgxio::IniFile::Parse(ini.Text());
    if (again.Value("Settings", "SaveDir").value_or("") != value)
        __builtin_trap();
    return 0;
}
