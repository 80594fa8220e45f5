#pragma once
// The string table a resource module exports under the symbol name "KvModuleStrings": UTF-8
// texts sorted by id, each id once. The program keeps its own strings in the same form.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

namespace platform {

struct KvModuleString {
    int32_t id;
    const char *text; // UTF-8
};

struct KvModuleStringTable {
    uint32_t count;
    const KvModuleString *entries; // sorted by id, no id twice
};

inline constexpr char kModuleStringsSymbol[] = "KvModuleStrings";

// The text of id, or nullptr when the table does not hold it.
inline const char *FindModuleString(std::span<const KvModuleString> table, int id) {
    const auto found = std::ranges::lower_bound(table, id, {}, &KvModuleString::id);
    return found != table.end() && found->id == id ? found->text : nullptr;
}

inline const char *FindModuleString(const KvModuleStringTable &table, int id) {
    return FindModuleString(std::span(table.entries, table.count), id);
}

// A module's table is only trusted once it is known to be sorted without repeats.
constexpr bool IsStrictlySorted(std::span<const KvModuleString> table) {
    return std::ranges::adjacent_find(table, [](const KvModuleString &a, const KvModuleString &b) {
               return a.id >= b.id;
           }) == table.end();
}

} // namespace platform

// Exports a module's table; entries must be a sorted array of platform::KvModuleString.
#define KV_EXPORT_MODULE_STRINGS(entries)                                                                    \
    extern "C" __attribute__((visibility("default")))                                                        \
    const platform::KvModuleStringTable KvModuleStrings = {static_cast<uint32_t>(std::size(entries)),        \
                                                           entries}

namespace platform {

// A dialog template a module carries, named "NAME" or "#id"; its bytes are made on first use.
struct KvModuleDialog {
    const char *name;
    const uint8_t *(*bytes)(uint32_t *size);
};

struct KvModuleDialogTable {
    uint32_t count;
    const KvModuleDialog *entries; // sorted by name (byte order), no name twice
};

inline constexpr char kModuleDialogsSymbol[] = "KvModuleDialogs";

} // namespace platform

// Exports a module's dialog templates; entries must be a sorted array of platform::KvModuleDialog.
#define KV_EXPORT_MODULE_DIALOGS(entries)                                                                    \
    extern "C" __attribute__((visibility("default")))                                                        \
    const platform::KvModuleDialogTable KvModuleDialogs = {static_cast<uint32_t>(std::size(entries)),        \
                                                           entries}
