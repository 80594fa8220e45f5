#pragma once
// The list of converters from CONVERT.INI, in file order.
#include <imgxio/convert.h>

#include <string>
#include <vector>

namespace imgxio {

class IniFile;

struct ConverterEntry {
    ConvDllInfo info{};
    std::string path; // whole, even when longer than the record's field
};

class Registry {
public:
    // Loads the converters listed in `iniPath`; relative names resolve in `libraryFolder`.
    // Changes are saved to `savePath`.
    void Load(const std::string &iniPath, const std::string &libraryFolder, const std::string &savePath);
    // Rewrites the Converters section into the per-user file, which is used from then on.
    bool Save();

    const std::vector<ConverterEntry> &Converters() const { return converters_; }
    const ConverterEntry *At(int index) const;
    int FindByDescription(const std::string &description) const;
    const std::string &IniPath() const { return iniPath_; }

    // Installs the library at `path` before position `at` (or appends); false when it is not a
    // usable converter.
    bool Install(const std::string &path, size_t at);
    void Remove(size_t at);
    // Asks converter `at` for its record again (after its own setup dialog).
    void Refresh(size_t at);

    std::string Setting(const std::string &section, const std::string &key) const;
    void SetSetting(const std::string &section, const std::string &key, const std::string &value);

private:
    bool SaveIni(const IniFile &ini);
    std::vector<ConverterEntry> converters_;
    std::string iniPath_;
    std::string libraryFolder_;
    std::string savePath_;
};

// Checks one library and fills its record; false when it cannot serve as a converter.
bool DescribeConverter(const std::string &path, const std::string &iniPath, bool needDirection,
                       ConverterEntry &entry);

// The process's registry, loaded from the default CONVERT.INI on first use.
Registry &TheRegistry();
// Replaces the process's registry (tests and hosts that keep CONVERT.INI elsewhere).
void LoadRegistryFrom(const std::string &iniPath, const std::string &libraryFolder,
                      const std::string &savePath);

} // namespace imgxio
