#include "registry.h"

#include "converter_library.h"
#include "ini_file.h"
#include "paths.h"
#include "text.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstring>
#include <memory>

namespace imgxio {

namespace {
constexpr const char *kConverters = "Converters";
// Names of the Converters section's keys are read into a buffer of this size.
constexpr size_t kKeyNameBuffer = 256;
} // namespace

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
    IniFile ini = IniFile::Load(iniPath);
    size_t used = 1;
    for (const std::string &key : ini.Keys(kConverters)) {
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

bool Registry::Save() {
    IniFile ini = IniFile::Load(iniPath_);
    ini.RemoveSection(kConverters);
    for (size_t i = 0; i < converters_.size(); ++i)
        ini.SetValue(kConverters, std::to_string(i), converters_[i].path);
    return SaveIni(ini);
}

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
    if (!DescribeConverter(path, iniPath_, true, entry))
        return false;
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

void Registry::Refresh(size_t at) {
    if (at >= converters_.size())
        return;
    ConverterEntry entry;
    if (DescribeConverter(converters_[at].path, iniPath_, false, entry))
        converters_[at] = std::move(entry);
}

std::string Registry::Setting(const std::string &section, const std::string &key) const {
    return IniFile::Load(iniPath_).Value(section, key).value_or("");
}

void Registry::SetSetting(const std::string &section, const std::string &key, const std::string &value) {
    IniFile ini = IniFile::Load(iniPath_);
    ini.SetValue(section, key, value);
    SaveIni(ini);
}

bool Registry::SaveIni(const IniFile &ini) {
    QDir().mkpath(QFileInfo(QString::fromStdString(savePath_)).absolutePath());
    if (!ini.Save(savePath_))
        return false;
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

void LoadRegistryFrom(const std::string &iniPath, const std::string &libraryFolder,
                      const std::string &savePath) {
    auto registry = std::make_unique<Registry>();
    registry->Load(iniPath, libraryFolder, savePath);
    Slot() = std::move(registry);
}

} // namespace imgxio
