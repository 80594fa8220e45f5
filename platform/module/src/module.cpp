/*
 * Wraps the dynamic loader: it opens and closes modules, finds the one holding an address, and
 * reads the string and dialog tables a module exports. Table lookups go through ModuleSymbol,
 * which uses link maps to reject symbols found in a dependency. ModuleStrings and ModuleDialogs
 * then check the table's order before LoadString and FindModuleDialog rely on it for a binary
 * search. The checks run again on each lookup, as nothing is cached.
 */
#include <platform/module/module.h>

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>

namespace platform {

Module LoadModule(const std::string &path, int flags) {
    // An empty path is stopped here because glibc's dlopen would take it for the program itself.
    return path.empty() ? nullptr : dlopen(path.c_str(), flags);
}

void FreeModule(Module module) {
    if (module)
        dlclose(module);
}

Module ProgramModule() {
    // Opened on the first call and shared by all later ones, so callers get the same handle
    // without adding loads.
    static Module program = dlopen(nullptr, RTLD_NOW);
    return program;
}

Module ModuleOfAddress(const void *address) {
    Dl_info info;
    link_map *map = nullptr;
    if (!address || !dladdr1(address, &info, reinterpret_cast<void **>(&map), RTLD_DL_LINKMAP) || !map)
        return nullptr;
    // The program itself has no name in its link map; its handle is dlopen(nullptr)'s.
    if (!map->l_name || !map->l_name[0])
        return ProgramModule();
    // RTLD_NOLOAD never loads anything, but a handle it answers still counts as one more load.
    Module module = dlopen(map->l_name, RTLD_NOLOAD | RTLD_NOW);
    // The handle stays valid while the module is loaded; keeping the extra load would stop
    // the module from ever unloading.
    if (module)
        dlclose(module);
    return module;
}

// The link map identifies a loaded module, so comparing two of these pointers tells whether they
// mean the same one.
static const link_map *LinkMapOf(Module module) {
    link_map *map = nullptr;
    if (!module || dlinfo(module, RTLD_DI_LINKMAP, &map) != 0)
        return nullptr;
    return map;
}

std::string ModuleFileName(Module module) {
    const link_map *map = LinkMapOf(module);
    if (!map)
        return {};
    if (map->l_name && map->l_name[0])
        return map->l_name;
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

void *ModuleSymbol(Module module, const char *name) {
    const link_map *map = LinkMapOf(module);
    if (!map || !name)
        return nullptr;
    dlerror();
    void *symbol = dlsym(module, name);
    if (!symbol)
        return nullptr;
    // A handle also searches the libraries the module depends on.
    Dl_info info;
    link_map *owner = nullptr;
    // For example, asking a plug-in for printf can find the C library's; its link map differs from
    // the plug-in's, so the answer is null.
    if (!dladdr1(symbol, &info, reinterpret_cast<void **>(&owner), RTLD_DL_LINKMAP) || owner != map)
        return nullptr;
    return symbol;
}

const KvModuleStringTable *ModuleStrings(Module module) {
    auto *table = static_cast<const KvModuleStringTable *>(ModuleSymbol(module, kModuleStringsSymbol));
    // A table with count 0 may have null entries and is still accepted.
    if (!table || (table->count && !table->entries) ||
        !IsStrictlySorted(std::span(table->entries, table->count)))
        return nullptr;
    return table;
}

int LoadString(Module module, int id, char *buffer, int size) {
    if (!buffer || size < 1)
        return 0;
    // Emptied before the lookup, so a missing id leaves an empty string rather than old contents.
    buffer[0] = 0;
    const KvModuleStringTable *table = ModuleStrings(module);
    const char *text = table ? FindModuleString(*table, id) : nullptr;
    if (!text)
        return 0;
    // One byte is kept for the terminator: "Hello" with size 4 gives "Hel" and answers 3, while
    // size 1 gives an empty string and 0.
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return static_cast<int>(length);
}

const KvModuleDialogTable *ModuleDialogs(Module module) {
    auto *table = static_cast<const KvModuleDialogTable *>(ModuleSymbol(module, kModuleDialogsSymbol));
    if (!table || (table->count && !table->entries))
        return nullptr;
    const std::span entries(table->entries, table->count);
    const bool sorted =
        std::ranges::adjacent_find(entries, [](const KvModuleDialog &a, const KvModuleDialog &b) {
            return !a.name || !b.name || std::strcmp(a.name, b.name) >= 0;
        }) == entries.end();
    return sorted ? table : nullptr;
}

std::span<const uint8_t> FindModuleDialog(Module module, const char *name) {
    const KvModuleDialogTable *table = name ? ModuleDialogs(module) : nullptr;
    if (!table)
        return {};
    const std::span entries(table->entries, table->count);
    const auto found = std::ranges::lower_bound(
        entries, name, [](const char *a, const char *b) { return std::strcmp(a, b) < 0; },
        &KvModuleDialog::name);
    // The search answers the first name not below the wanted one, which may be a different name,
    // so equality is checked here.
    if (found == entries.end() || std::strcmp(found->name, name) != 0 || !found->bytes)
        return {};
    uint32_t size = 0;
    const uint8_t *bytes = found->bytes(&size);
    return bytes ? std::span(bytes, size) : std::span<const uint8_t>();
}

} // namespace platform
