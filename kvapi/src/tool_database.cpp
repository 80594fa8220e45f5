/*
 * Keeps a site's tools: which libraries are listed, what each registers and which are loaded now.
 * Start takes the cache if it still matches the program and the INI list, and otherwise rebuilds
 * by loading each listed library and calling its entry point, during which Register accepts tools.
 * Later, Find and Slot turn names and numbers into slots, and Lock and Unlock load and free a
 * tool's library by count. Finish saves a rebuilt registry.
 */
#include "tool_database.h"

#include "builtin/builtin_tools.h"
#include "library_strings.h"
#include "site_private.h"
#include "tool_cache.h"
#include "tool_params.h"

#include <platform/atomicfile/atomic_file.h>
#include <platform/module/module.h>
#include <platform/module/plugin_path.h>
#include <platform/win32/file_time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace kvapi {
namespace {

constexpr size_t kMaxCacheBytes = 64u << 20;
constexpr uint32_t kBoxWarning = 0x30;
constexpr int kGroupGrowth = 16;
constexpr int kToolGrowth = 16;
// Built-in tool i has the number kHighestToolNumber - i, above every library slot.
constexpr int kHighestToolNumber = 0xffff;

// An ampersand marks the shortcut letter in a menu text, so "&Blur" and "Bl&ur" name the same
// group. Case still counts.
bool SameSkippingAmpersands(std::string_view a, std::string_view b) {
    auto skip = [](std::string_view s) {
        std::string out;
        std::copy_if(s.begin(), s.end(), std::back_inserter(out), [](char c) { return c != '&'; });
        return out;
    };
    return skip(a) == skip(b);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    char chunk[2048];
    // The last, shorter chunk makes read fail but leaves gcount above 0, so it is still appended;
    // the next round ends the loop. An empty file gives an empty vector, not a failure.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
        if (bytes.size() > kMaxCacheBytes)
            return std::nullopt;
    }
    return bytes;
}

} // namespace

ToolDatabase::~ToolDatabase() {
    Empty();
}

// Frees modules whatever their lock count, and before the slots holding the handles go. The
// built-in tools are left alone.
void ToolDatabase::Empty() {
    for (ToolSlot &tool : data_.tools)
        if (tool.module)
            platform::FreeModule(tool.module);
    data_ = RegistryData();
    toolCount_ = 0;
}

// The host's own module comes first, then the main program's. Its folder guides the search for
// libraries and its time dates the cache.
std::string ToolDatabase::ProgramFile() const {
    KV_HOSTAPP *app = site_->app;
    void *module = app && app->table->GetInstance ? app->table->GetInstance(app) : nullptr;
    return platform::ModuleFileName(module ? module : platform::ProgramModule());
}

std::optional<std::string> ToolDatabase::ResolveToolPath(const std::string &value) const {
    const std::string program = ProgramFile();
    const std::string folder = program.substr(0, program.rfind('/'));
    std::string path = platform::ResolvePluginPath(value, platform::PluginFoldersBeside(folder));
    // A path must leave room for the terminating zero in the fixed-size record.
    if (path.empty() || path.size() >= kPathChars)
        return std::nullopt;
    return path;
}

// -1 tells a missing entry from a count of 0: Rebuild fails on the first and accepts the second.
int ToolDatabase::ToolNumber() const {
    return VXGetProfileInt(site_, "TOOLS", "TOOLNUMBER", -1);
}

std::string ToolDatabase::ToolValue(int n) const {
    char buffer[kPathChars] = {};
    char key[16];
    std::snprintf(key, sizeof key, "TOOL%d", n);
    VXGetProfileString(site_, "TOOLS", key, "", buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

bool ToolDatabase::Start() {
    Empty();
    rebuilt_ = false;
    // Needed before a rebuild, because Register looks names up among the built-in tools too.
    builtins_ = BuiltinToolSlots();
    if (site_->cachePath[0]) {
        // The length is bounded in case the path fills its array without a zero.
        const std::string cache(site_->cachePath, strnlen(site_->cachePath, sizeof site_->cachePath));
        if (auto bytes = ReadWholeFile(cache)) {
            if (auto data = ParseToolCache(*bytes)) {
                data_ = std::move(*data);
                toolCount_ = static_cast<int>(std::count_if(data_.tools.begin(), data_.tools.end(),
                                                            [](const ToolSlot &t) { return t.used != 0; }));
                // A rejected cache is already in data_ at this point; Rebuild empties it before it
                // starts.
                if (CacheIsValid())
                    return true;
            }
        }
    }
    return Rebuild();
}

// Walks the INI entries in order and matches each non-empty one with the next cached library. With
// TOOL0 and TOOL2 set and TOOL1 empty, they must be libraries 0 and 1. A changed order, path or
// file time refuses the cache.
bool ToolDatabase::CacheIsValid() const {
    // A time that cannot be read is an empty optional, which equals no stored value, so it refuses
    // the cache as well.
    if (data_.version != kCacheVersion || platform::FileTimeOf(ProgramFile()) != data_.programTime)
        return false;
    const int number = ToolNumber();
    if (number <= 0)
        return false;
    size_t listed = 0;
    for (int n = 0; n < number; ++n) {
        const std::string value = ToolValue(n);
        if (value.empty())
            continue;
        const auto path = ResolveToolPath(value);
        // An entry that Rebuild had to skip fails here or at the comparison below, so such a list
        // is rebuilt at each start.
        if (!path || listed >= data_.libraries.size())
            return false;
        const LibraryRecord &library = data_.libraries[listed++];
        if (library.path.View() != *path || platform::FileTimeOf(*path) != library.fileTime)
            return false;
    }
    // Cached libraries left over mean that entries were removed from the INI.
    if (listed != data_.libraries.size() || listed == 0)
        return false;
    // The cache never chooses a library: each cached tool must come from one the INI lists.
    return std::all_of(data_.tools.begin(), data_.tools.end(), [this](const ToolSlot &tool) {
        return !tool.used || ((tool.flags & kKvToolFromLibrary) &&
                              std::any_of(data_.libraries.begin(), data_.libraries.end(),
                                          [&tool](const LibraryRecord &library) {
                                              return library.path.View() == tool.libraryPath.View();
                                          }));
    });
}

// Fails just when the number of tools is missing or negative. A library that cannot be loaded or
// registered does not stop the others.
bool ToolDatabase::Rebuild() {
    Empty();
    rebuilt_ = true;
    data_.version = kCacheVersion;
    data_.programTime = platform::FileTimeOf(ProgramFile()).value_or(0);
    const int number = ToolNumber();
    if (number < 0) {
        ShowBox(site_, kToolNumberMissing, nullptr, kBoxWarning);
        return false;
    }
    for (int n = 0; n < number; ++n) {
        const std::string value = ToolValue(n);
        if (value.empty())
            continue;
        const auto path = ResolveToolPath(value);
        if (!path) {
            if (ErrorHandler *errors = ErrorsOf(site_))
                errors->RegistrationBox(48, value);
            continue;
        }
        const auto time = platform::FileTimeOf(*path);
        if (!time)
            continue;
        // Recorded before registration and kept even if that fails, so that the list still matches
        // the INI when the cache is checked.
        LibraryRecord library;
        library.path.Assign(*path);
        library.fileTime = *time;
        if (data_.libraries.size() == data_.libraries.capacity())
            data_.libraries.reserve(data_.libraries.size() + kGroupGrowth);
        data_.libraries.push_back(library);
        RegisterLibrary(*path);
    }
    return true;
}

// Reports 48 when the library does not load, 49 when it has no entry point and 50 when the entry
// point answers other than 0.
void ToolDatabase::RegisterLibrary(const std::string &path) {
    ErrorHandler *errors = ErrorsOf(site_);
    auto box = [&](int code) {
        if (errors)
            errors->RegistrationBox(code, path);
    };
    platform::Module module = platform::LoadPlugin(path);
    if (!module)
        return box(48);
    auto entry = reinterpret_cast<KV_TOOLENTRYPOINT>(platform::ModuleSymbol(module, "ToolEntryPoint"));
    if (!entry) {
        platform::FreeModule(module);
        return box(49);
    }
    // These two fields are Register's link to the library and hold just while the entry point
    // runs. They are cleared before the module is freed, so no later call can use its handle.
    registeringPath_ = &path;
    registeringModule_ = module;
    const int answer = entry(site_);
    registeringPath_ = nullptr;
    registeringModule_ = nullptr;
    platform::FreeModule(module);
    if (answer != 0)
        box(50);
}

bool ToolDatabase::LoadToolString(int id, char *buffer, int size) const {
    return platform::LoadString(registeringModule_, id, buffer, size) > 0;
}

// Answers 0 on success, 98 outside a library's registration, 101 without a name, 99 or 100 when
// groups or slots run out, or the error of the parameter records. The slot must own copies of what
// it needs, since the library is freed afterwards.
int ToolDatabase::Register(const KV_TOOLREG &reg) {
    if (!registeringModule_)
        return 98;
    char idName[20] = {}, menuName[50] = {}, group[80] = {}, icon[32] = {};
    // Three consecutive strings describe the tool: its name at stringBase, the group at +1 and the
    // menu text at +2.
    if (!LoadToolString(reg.stringBase, idName, sizeof idName))
        return 101;
    if (!LoadToolString(reg.stringBase + 2, menuName, sizeof menuName))
        std::copy(std::begin(idName), std::end(idName), menuName);
    LoadToolString(reg.stringBase + 1, group, sizeof group);
    // The first tool with a name wins. A later one, or one named like a built-in, is skipped and
    // counts as success.
    if (Find(idName, kKvKeyName))
        return 0;

    ToolSlot tool;
    tool.group.Assign(group);
    tool.idName.Assign(idName);
    tool.menuName.Assign(menuName);
    tool.libraryPath.Assign(*registeringPath_);
    tool.flags = kKvToolFromLibrary;
    KV_REGTOOLINFO &info = tool.info;
    info.toolFlags = reg.toolFlags;
    info.stringBase = reg.stringBase;
    info.iconString = reg.iconString;
    info.entryBase = reg.entryBase;
    info.imageTypes = reg.imageTypes;
    // The library's tables have 7 entries when bit 32 or 64 is set and 5 otherwise; copying 7
    // regardless would read past a shorter table.
    const size_t entries = (reg.imageTypes & (32 | 64)) ? 7 : 5;
    auto copyTable = [entries](const uint32_t *from, uint32_t(&to)[kKvImageTypeCount]) {
        if (from)
            std::copy(from, from + entries, to);
    };
    copyTable(reg.fragmentFlags, info.fragmentFlags);
    copyTable(reg.methodFlags, info.methodFlags);
    copyTable(reg.capsFlags, info.capsFlags);

    // Comes after the tables are copied because it takes capsFlags.
    BuiltParams params = BuildToolParams(reg.params, reg.privateSize, info.capsFlags);
    if (params.error)
        return params.error;
    tool.params = std::move(params.records);
    info.privateSize = params.privateSize;
    info.paramCount = static_cast<uint32_t>(tool.params.size());
    // The list ends with a null pointer, and a null list means no dialogs. Each record is copied
    // by value.
    for (const KV_TOOLDLGDESC *const *d = reg.dialogs; d && *d; ++d)
        tool.dialogs.push_back(**d);
    info.dialogCount = static_cast<uint32_t>(tool.dialogs.size());
    // The low three bits select the method: a value of 13 gives 5, direct, and 3 gives rows.
    const uint32_t method = info.capsFlags[0] & 7;
    tool.flags |= (method == 4 || method == 5) ? kKvToolMethodDirect : kKvToolMethodRows;

    auto freeSlot =
        std::find_if(data_.tools.begin(), data_.tools.end(), [](const ToolSlot &t) { return !t.used; });
    // Grows in steps of 16, and refuses when a whole step would exceed the limit. Growing moves
    // the slots, so pointers from Slot do not survive it.
    if (freeSlot == data_.tools.end()) {
        if (data_.tools.size() + kToolGrowth > kMaxToolSlots)
            return 100;
        data_.tools.resize(data_.tools.size() + kToolGrowth);
        // The resize made the old iterator invalid; this is the first of the new slots.
        freeSlot = data_.tools.end() - kToolGrowth;
    }
    // Raises the group's counters, so it comes after the other steps that can fail; otherwise a
    // refused tool would still be counted.
    if (!JoinGroup(tool))
        return 99;
    if (!LoadToolString(reg.iconString, icon, sizeof icon))
        icon[0] = 0;
    tool.iconName.Assign(icon);
    tool.used = 1;
    *freeSlot = std::move(tool);
    ++toolCount_;
    return 0;
}

// Returns the group's number, its position plus 1, or 0 when no more groups fit.
int ToolDatabase::JoinGroup(const ToolSlot &tool) {
    auto count = [&tool](GroupRecord &g) {
        ++g.tools;
        g.direct += (tool.flags & kKvToolMethodDirect) ? 1 : 0;
        g.rows += (tool.flags & kKvToolMethodRows) ? 1 : 0;
        g.fromLibrary += (tool.flags & kKvToolFromLibrary) ? 1 : 0;
    };
    if (const int found = FindGroup(tool.group.View())) {
        count(data_.groups[found - 1]);
        return found;
    }
    // A group without tools is free to take; reusing it leaves the other groups' numbers as they
    // are.
    auto unused =
        std::find_if(data_.groups.begin(), data_.groups.end(), [](const GroupRecord &g) { return !g.tools; });
    if (unused == data_.groups.end()) {
        if (data_.groups.size() >= kMaxGroups)
            return 0;
        unused = data_.groups.insert(data_.groups.end(), GroupRecord());
    }
    *unused = GroupRecord();
    unused->name.Assign(tool.group.View());
    count(*unused);
    return static_cast<int>(unused - data_.groups.begin()) + 1;
}

int ToolDatabase::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < data_.groups.size(); ++i)
        if (data_.groups[i].tools && SameSkippingAmpersands(data_.groups[i].name.View(), name))
            return static_cast<int>(i) + 1;
    return 0;
}

const GroupRecord *ToolDatabase::Group(int number) const {
    if (number < 1 || static_cast<size_t>(number) > data_.groups.size() || !data_.groups[number - 1].tools)
        return nullptr;
    return &data_.groups[number - 1];
}

// Library tools are searched before built-in ones. Built-in tool 0 has number 65535, tool 1 has
// 65534. A number key travels in the low 16 bits of the pointer itself; 0 means not found.
int ToolDatabase::Find(const void *key, int kind) const {
    if (kind == kKvKeyName) {
        const char *name = static_cast<const char *>(key);
        if (!name)
            return 0;
        for (size_t i = 0; i < data_.tools.size(); ++i)
            if (data_.tools[i].used && data_.tools[i].idName.View() == name)
                return static_cast<int>(i) + 1;
        for (size_t i = 0; i < builtins_.size(); ++i)
            if (builtins_[i].idName.View() == name)
                return kHighestToolNumber - static_cast<int>(i);
        return 0;
    }
    if (kind == kKvKeyNumber) {
        const int number = static_cast<int>(reinterpret_cast<intptr_t>(key) & 0xffff);
        return SlotAt(number) ? number : 0;
    }
    return 0;
}

ToolSlot *ToolDatabase::Slot(int number) {
    // The cast is sound because this method is not const, so the slots it reaches are not either.
    return const_cast<ToolSlot *>(SlotAt(number));
}

const ToolSlot *ToolDatabase::SlotAt(int number) const {
    if (number < 1)
        return nullptr;
    if (static_cast<size_t>(number) <= data_.tools.size())
        return data_.tools[number - 1].used ? &data_.tools[number - 1] : nullptr;
    // Number 65530 is built-in 5. A number above 65535 wraps to a huge index here, but the range
    // test below refuses it first.
    const size_t builtin = static_cast<size_t>(kHighestToolNumber - number);
    return number <= kHighestToolNumber && builtin < builtins_.size() ? &builtins_[builtin] : nullptr;
}

// Each success on a library tool must be matched by one Unlock. The first lock loads the library
// and further ones just count; built-in tools need neither.
bool ToolDatabase::Lock(int number) {
    ToolSlot *tool = Slot(number);
    if (!tool) {
        RecordError(site_, kKvErrToolNotFound, "Toolreg.cpp", __LINE__);
        return false;
    }
    if (!(tool->flags & kKvToolFromLibrary))
        return true;
    if (tool->lockCount > 0) {
        ++tool->lockCount;
        return true;
    }
    const std::string path(tool->libraryPath.View());
    platform::Module module = platform::LoadPlugin(path);
    if (!module) {
        RecordError(site_, kKvErrLoadToolNamed, "Toolreg.cpp", __LINE__, path.c_str());
        return false;
    }
    // Addresses are gathered here and stored in the slot after the loop, so a failed lock leaves
    // the slot as it was.
    std::array<KV_TOOLENTRY, kKvToolEntryCount> entries{};
    for (int k = 0; k < kKvToolEntryCount; ++k) {
        char name[50] = {};
        // No name for an entry means the tool does not offer it, and it stays null. A name without
        // a matching symbol fails the whole lock.
        if (platform::LoadString(module, tool->info.entryBase + k, name, sizeof name) == 0)
            continue;
        entries[k] = reinterpret_cast<KV_TOOLENTRY>(platform::ModuleSymbol(module, name));
        if (!entries[k]) {
            platform::FreeModule(module);
            RecordError(site_, kKvErrLoadToolNamed, "Toolreg.cpp", __LINE__, path.c_str());
            return false;
        }
    }
    tool->module = module;
    tool->entries = entries;
    tool->lockCount = 1;
    return true;
}

// Calls for unknown, built-in or unlocked tools do nothing, so the count cannot drop below 0.
void ToolDatabase::Unlock(int number) {
    ToolSlot *tool = Slot(number);
    if (!tool || !(tool->flags & kKvToolFromLibrary) || tool->lockCount <= 0)
        return;
    if (--tool->lockCount == 0) {
        platform::FreeModule(tool->module);
        tool->module = nullptr;
        // The addresses point into the module just freed and must not be kept.
        tool->entries = {};
    }
}

// A registry taken from the cache is not written back. Must run before the data is emptied, or
// there would be nothing to save.
void ToolDatabase::Finish() {
    if (rebuilt_ && site_->cachePath[0])
        WriteCache();
    rebuilt_ = false;
}

void ToolDatabase::WriteCache() const {
    const std::string cache(site_->cachePath, strnlen(site_->cachePath, sizeof site_->cachePath));
    const std::vector<uint8_t> bytes = SerializeToolCache(data_);
    const std::string_view text(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    // A cache that already holds these bytes is left alone: no rewrite, no flush to disk.
    if (const auto current = ReadWholeFile(cache); current && *current == bytes)
        return;
    // A cache that cannot be written must not survive as a stale one.
    if (!platform::WriteFileAtomically(cache, text, "~vx"))
        std::remove(cache.c_str());
}

} // namespace kvapi
