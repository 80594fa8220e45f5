/*
 * Keeps the ordered list of installed converters and mirrors it in an ini file. Loading asks the
 * listed libraries for their version and description and keeps those that answer; installing and
 * removing change the list and write it back. The ini file is read afresh for each setting or
 * save, and writing goes to the save path, from which later reads then come. One shared registry
 * sits in a static slot, loaded at first use or replaced from given paths.
 */
#include "registry.h"

#include "converter_library.h"
#include "paths.h"
#include "text.h"

#include <platform/ini/ini_file.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace imgxio {

namespace {
constexpr const char *kConverters = "Converters";
// Names of the Converters section's keys are read into a buffer of this size.
constexpr size_t kKeyNameBuffer = 256;

// A file that cannot be read (or is far too large for a converter list) reads as an empty one,
// as the private-profile functions answer for it.
platform::IniFile LoadIni(const std::string &path) {
    try {
        return platform::IniFile::Load(path);
    } catch (const platform::IniError &) {
        return {};
    }
}
} // namespace

// The entry may be partly filled when this returns false, so use it only on true, as the callers
// here do with a local one.
bool DescribeConverter(const std::string &path, const std::string &iniPath, bool needDirection,
                       ConverterEntry &entry) {
    ConverterLibrary library(path);
    if (!library.Loaded())
        return false;
    auto getVersion = library.Find<ConvGetVersionFn>("ConvGetVersion");
    auto getInfo = library.Find<ConvGetDllInfoFn>("ConvGetDllInfo");
    if (!getVersion || !getInfo)
        return false;
    uint32_t version = 0;
    try {
        version = getVersion();
    } catch (...) {
        return false;
    }
    // The low 16 bits hold the protocol number. The flags for reading and writing sit in the same
    // value and matter only with needDirection.
    if ((version & 0xFFFF) < kConvMinProtocol)
        return false;
    if (needDirection && (version & (kConvVersionReads | kConvVersionWrites)) == 0)
        return false;
    entry = {};
    entry.path = path;
    CopyField(entry.info.path, sizeof entry.info.path, path);
    ConvDllInfo info = entry.info;
    try {
        getInfo(&info, iniPath.c_str());
    } catch (...) {
        return false;
    }
    // The converter was given the whole struct to fill; whatever it wrote over the path is undone.
    std::memcpy(info.path, entry.info.path, sizeof info.path);
    TerminateField(info.description, sizeof info.description);
    TerminateField(info.filterName, sizeof info.filterName);
    TerminateField(info.extensionMask, sizeof info.extensionMask);
    entry.info = info;
    return true;
}

void Registry::Load(const std::string &iniPath, const std::string &libraryFolder,
                    const std::string &savePath) {
    converters_.clear();
    iniPath_ = iniPath;
    libraryFolder_ = libraryFolder;
    savePath_ = savePath;
    platform::IniFile ini = LoadIni(iniPath);
    size_t used = 1;
    for (const std::string &key : ini.Keys(kConverters)) {
        // Counts each name with its terminator, on top of one byte for the list's end. With names
        // 0, 1, 2 and so on, ten take 20 bytes and 78 of two digits take 234, so 88 keys reach 255
        // and the next one stops the loop.
        used += key.size() + 1;
        if (used > kKeyNameBuffer)
            break;
        std::string value = ini.Value(kConverters, key).value_or("");
        if (value.empty())
            continue;
        ConverterEntry entry;
        if (DescribeConverter(ResolveConverterPath(value, libraryFolder), iniPath, false, entry))
            converters_.push_back(std::move(entry));
    }
}

// Reads the file again so that its other sections survive, then numbers the converters from 0 in
// list order.
bool Registry::Save() {
    platform::IniFile ini = LoadIni(iniPath_);
    ini.RemoveSection(kConverters);
    try {
        for (size_t i = 0; i < converters_.size(); ++i)
            ini.SetValue(kConverters, std::to_string(i), converters_[i].path);
    } catch (const platform::IniError &) {
        return false; // a library path with a line break in it
    }
    return SaveIni(ini);
}

// The pointer leads into the list, so do not keep it across a change to the list.
const ConverterEntry *Registry::At(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= converters_.size())
        return nullptr;
    return &converters_[static_cast<size_t>(index)];
}

int Registry::FindByDescription(const std::string &description) const {
    for (size_t i = 0; i < converters_.size(); ++i)
        if (EqualsNoCase(converters_[i].info.description, description))
            return static_cast<int>(i);
    return -1;
}

bool Registry::Install(const std::string &path, size_t at) {
    ConverterEntry entry;
    // What the next start would refuse to load is not installed either.
    if (ResolveConverterPath(path, libraryFolder_).empty() || !DescribeConverter(path, iniPath_, true, entry))
        return false;
    // A position past the end appends: 99 in a list of 3 becomes 3.
    at = std::min(at, converters_.size());
    converters_.insert(converters_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    Save();
    return true;
}

void Registry::Remove(size_t at) {
    if (at >= converters_.size())
        return;
    converters_.erase(converters_.begin() + static_cast<std::ptrdiff_t>(at));
    Save();
}

// A library that no longer answers keeps its old entry. Nothing is saved, since Save writes only
// the paths and those stay the same.
void Registry::Refresh(size_t at) {
    if (at >= converters_.size())
        return;
    ConverterEntry entry;
    if (DescribeConverter(converters_[at].path, iniPath_, false, entry))
        converters_[at] = std::move(entry);
}

std::string Registry::Setting(const std::string &section, const std::string &key) const {
    return LoadIni(iniPath_).GetString(section, key, "");
}

bool Registry::SetSetting(const std::string &section, const std::string &key, const std::string &value) {
    platform::IniFile ini = LoadIni(iniPath_);
    try {
        ini.SetValue(section, key, value);
    } catch (const platform::IniError &) {
        return false; // a line break or the like, which the file could not hold
    }
    return SaveIni(ini);
}

bool Registry::SaveIni(const platform::IniFile &ini) {
    if (savePath_.empty())
        return false;
    try {
        const std::filesystem::path file(savePath_);
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path());
        ini.Save(savePath_);
    } catch (const std::exception &) {
        return false;
    }
    // Later reads use the file just written, so the next change builds on this one; a failed save
    // leaves iniPath_ alone.
    iniPath_ = savePath_;
    return true;
}

static std::unique_ptr<Registry> &Slot() {
    static std::unique_ptr<Registry> registry;
    return registry;
}

Registry &TheRegistry() {
    auto &slot = Slot();
    if (!slot) {
        slot = std::make_unique<Registry>();
        slot->Load(EffectiveIniPath(), LibraryFolder(), UserIniPath());
    }
    return *slot;
}

// The new registry is fully loaded before it takes the slot. The one it replaces is destroyed
// then, so references got earlier from TheRegistry must not be used after this call.
void LoadRegistryFrom(const std::string &iniPath, const std::string &libraryFolder,
                      const std::string &savePath) {
    auto registry = std::make_unique<Registry>();
    registry->Load(iniPath, libraryFolder, savePath);
    Slot() = std::move(registry);
}

} // namespace imgxio
