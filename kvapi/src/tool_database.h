#pragma once
// The registry of tool plug-ins of one site: built from the INI file's "TOOLS" section by
// loading every listed library, or read back from the registration cache while nothing changed.
#include "registry_records.h"

#include <optional>
#include <string>
#include <vector>

namespace kvapi {

class ToolDatabase {
public:
    explicit ToolDatabase(KV_SITE *site) : site_(site) {}
    ~ToolDatabase();
    ToolDatabase(const ToolDatabase &) = delete;
    ToolDatabase &operator=(const ToolDatabase &) = delete;

    // Loads the cache or rebuilds; false when the rebuild fails (no TOOLNUMBER).
    bool Start();
    // Writes the cache back when the database was rebuilt in this run.
    void Finish();

    bool Rebuilt() const { return rebuilt_; }
    const RegistryData &Data() const { return data_; }

    // VXRegisterTool's answer.
    int Register(const KV_TOOLREG &reg);

    // 1-based slot of a used tool, 0 when the key finds nothing; built-in tools answer numbers
    // from the highest down.
    int Find(const void *key, int kind) const;
    ToolSlot *Slot(int number);
    int ToolCount() const { return toolCount_; }

    // 1-based number of the first used group equal to name with every "&" skipped; 0 when none.
    int FindGroup(std::string_view name) const;
    const GroupRecord *Group(int number) const;

    bool Lock(int number);
    void Unlock(int number);

private:
    const ToolSlot *SlotAt(int number) const;
    void Empty();
    bool CacheIsValid() const;
    bool Rebuild();
    void RegisterLibrary(const std::string &path);
    int JoinGroup(const ToolSlot &tool);
    void WriteCache() const;
    std::string ProgramFile() const;
    std::optional<std::string> ResolveToolPath(const std::string &value) const;
    int ToolNumber() const;
    std::string ToolValue(int n) const;
    bool LoadToolString(int id, char *buffer, int size) const;

    KV_SITE *site_;
    RegistryData data_;
    // kvapi's own tools, numbered down from the highest number; never cached or counted.
    std::vector<ToolSlot> builtins_;
    int toolCount_ = 0;
    bool rebuilt_ = false;
    // The library whose ToolEntryPoint runs, null otherwise.
    const std::string *registeringPath_ = nullptr;
    void *registeringModule_ = nullptr;
};

} // namespace kvapi
