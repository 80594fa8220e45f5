// Registering tools and asking the registry about them.
#include "site_private.h"

#include <cstring>

using namespace kvapi;

namespace {

// Copies name into buffer: at most size - 1 characters, zero-filled to size; answers the smaller
// of the name's length + 1 and size, -1 for a null buffer or a size below 1.
int CopyName(std::string_view name, char *buffer, int size) {
    if (!buffer || size < 1)
        return -1;
    // One byte is kept for the closing zero. "Blur" with size 5 is copied whole and answers 5;
    // with size 4 the buffer gets "Blu" and the answer is 4. An answer equal to size can therefore
    // mean an exact fit or a cut name.
    const size_t copied = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), copied);
    std::memset(buffer + copied, 0, size - copied);
    return static_cast<int>(std::min(name.size() + 1, static_cast<size_t>(size)));
}

// Find turns the key into a tool number according to kind, and Slot turns the number into the
// record. The record belongs to the database, so callers must not free it.
ToolSlot *FindSlot(KV_SITE *site, const void *key, int kind) {
    ToolDatabase *tools = ToolsOf(site);
    return tools ? tools->Slot(tools->Find(key, kind)) : nullptr;
}

// The shared path of the name getters; field picks the string to copy. An unknown tool and an
// unusable buffer both answer -1, so the caller cannot tell them apart.
template <typename Field>
int CopyToolField(KV_SITE *site, const void *key, int kind, char *buffer, int size, Field field) {
    const ToolSlot *tool = FindSlot(site, key, kind);
    return tool ? CopyName(field(*tool), buffer, size) : -1;
}

} // namespace

extern "C" {

// Answers 768 when the site has no tool database and 101 for a null registration; any other answer
// comes from Register.
KVAPI_API int VXRegisterTool(KV_SITE *site, const KV_TOOLREG *reg) {
    ToolDatabase *tools = ToolsOf(site);
    if (!tools)
        return 768;
    return reg ? tools->Register(*reg) : 101;
}

KVAPI_API int VXGetRegToolNumber(KV_SITE *site) {
    ToolDatabase *tools = ToolsOf(site);
    return tools ? tools->ToolCount() : 0;
}

// Takes a zero-based index to search from but answers a one-based number, so passing the last
// answer back in moves on to the next tool. With indexes 0 and 2 in use, 0 gives 1, 1 gives 3, and
// 3 gives 0, the end.
KVAPI_API int VXGetRegToolItem(KV_SITE *site, uint16_t slot) {
    ToolDatabase *tools = ToolsOf(site);
    if (!tools)
        return 0;
    const auto &toolSlots = tools->Data().tools;
    for (size_t next = slot; next < toolSlots.size(); ++next)
        if (toolSlots[next].used)
            return static_cast<int>(next) + 1;
    return 0;
}

KVAPI_API int VXGetRegToolIDNumber(KV_SITE *site, const char *idName) {
    ToolDatabase *tools = ToolsOf(site);
    return tools && idName ? tools->Find(idName, kKvKeyName) : 0;
}

// Unlike the getters below, this one takes only a tool number, which KvToolKey wraps into a key.
KVAPI_API int VXGetRegToolIDName(KV_SITE *site, int slot, char *buffer, int size) {
    return CopyToolField(site, kvapi::KvToolKey(slot), kKvKeyNumber, buffer, size,
                         [](const ToolSlot &t) { return t.idName.View(); });
}

KVAPI_API int VXGetRegToolMenuName(KV_SITE *site, const void *key, int kind, char *buffer, int size) {
    return CopyToolField(site, key, kind, buffer, size, [](const ToolSlot &t) { return t.menuName.View(); });
}

KVAPI_API int VXGetRegToolGroupName(KV_SITE *site, const void *key, int kind, char *buffer, int size) {
    return CopyToolField(site, key, kind, buffer, size, [](const ToolSlot &t) { return t.group.View(); });
}

KVAPI_API int VXGetRegToolDLLName(KV_SITE *site, const void *key, int kind, char *buffer, int size) {
    return CopyToolField(site, key, kind, buffer, size,
                         [](const ToolSlot &t) { return t.libraryPath.View(); });
}

// Answers 1 or 0 rather than a length, so a name cut to fit the buffer still counts as success.
// Without a tool database it answers 0 and records no error.
KVAPI_API int VXGetRegToolIconBitmap(KV_SITE *site, const void *key, int kind, char *buffer, int size) {
    if (!ToolsOf(site))
        return 0;
    if (!buffer || size < 1) {
        RecordError(site, kKvErrBadArgument, "Toolreg.cpp", __LINE__);
        return 0;
    }
    const ToolSlot *tool = FindSlot(site, key, kind);
    if (!tool) {
        RecordError(site, kKvErrToolNotFound, "Toolreg.cpp", __LINE__);
        return 0;
    }
    CopyName(tool->iconName.View(), buffer, size);
    return 1;
}

KVAPI_API int VXGetRegToolInfo(KV_SITE *site, const void *key, int kind, KV_REGTOOLINFO *info) {
    ToolSlot *tool = FindSlot(site, key, kind);
    if (!tool || !info)
        return 0;
    *info = tool->info;
    // These pointers replace the ones copied with the struct and lead into the slot's own lists.
    // The caller must not free them, and they hold only as long as those lists stay unchanged. An
    // empty list gives null.
    info->params = tool->params.empty() ? nullptr : tool->params.data();
    info->dialogs = tool->dialogs.empty() ? nullptr : tool->dialogs.data();
    return 1;
}

KVAPI_API uint32_t VXGetRegToolType(KV_SITE *site, const void *key, int kind) {
    const ToolSlot *tool = FindSlot(site, key, kind);
    // An answer of 0 can mean an unknown tool as well as one without flags.
    return tool ? tool->flags : 0;
}

KVAPI_API int VXLockRegToolLibrary(KV_SITE *site, const void *key, int kind) {
    ToolDatabase *tools = ToolsOf(site);
    return tools && tools->Lock(tools->Find(key, kind)) ? 1 : 0;
}

KVAPI_API void VXUnlockRegToolLibrary(KV_SITE *site, const void *key, int kind) {
    if (ToolDatabase *tools = ToolsOf(site))
        tools->Unlock(tools->Find(key, kind));
}

KVAPI_API void *VXGetRegToolModule(KV_SITE *site, const void *key, int kind) {
    if (!ToolsOf(site))
        return nullptr;
    const ToolSlot *tool = FindSlot(site, key, kind);
    // The module is handed out only while the library is locked, so VXLockRegToolLibrary has to
    // come first. The recorded error tells an unknown tool from an unlocked one.
    if (!tool || tool->lockCount <= 0) {
        RecordError(site, tool ? kKvErrNotLocked : kKvErrToolNotFound, "Toolreg.cpp", __LINE__);
        return nullptr;
    }
    return tool->module;
}

KVAPI_API int VXGetRegToolInterface(KV_SITE *site, const void *key, int kind, KV_TOOLENTRY *entries) {
    if (!ToolsOf(site))
        return 0;
    const ToolSlot *tool = FindSlot(site, key, kind);
    // The order matters: lockCount may be read only after tool is known not to be null.
    const int error = !entries               ? kKvErrNoSite
                      : !tool                ? kKvErrToolNotFound
                      : tool->lockCount <= 0 ? kKvErrNotLocked
                                             : 0;
    if (error) {
        RecordError(site, error, "Toolreg.cpp", __LINE__);
        return 0;
    }
    // No size is passed in, so the caller's array must have room for all of the slot's entries.
    std::copy(tool->entries.begin(), tool->entries.end(), entries);
    return 1;
}

KVAPI_API int VXGetGroupNumber(KV_SITE *site) {
    ToolDatabase *tools = ToolsOf(site);
    return tools ? static_cast<int>(tools->Data().groups.size()) : 0;
}

// Steps through the groups as VXGetRegToolItem does through the tools, from a zero-based start to
// a one-based answer, and skips groups that hold no tools.
KVAPI_API int VXGetGroup(KV_SITE *site, uint16_t group) {
    ToolDatabase *tools = ToolsOf(site);
    if (!tools)
        return 0;
    const auto &groups = tools->Data().groups;
    for (size_t next = group; next < groups.size(); ++next)
        if (groups[next].tools)
            return static_cast<int>(next) + 1;
    return 0;
}

KVAPI_API int VXGetGroupIDName(KV_SITE *site, int group, char *buffer, int size) {
    ToolDatabase *tools = ToolsOf(site);
    const GroupRecord *record = tools ? tools->Group(group) : nullptr;
    return record ? CopyName(record->name.View(), buffer, size) : -1;
}

KVAPI_API int VXGetGroupIDNumber(KV_SITE *site, const char *name) {
    ToolDatabase *tools = ToolsOf(site);
    return tools && name ? tools->FindGroup(name) : 0;
}

KVAPI_API int VXGetGroupType(KV_SITE *site, int group) {
    ToolDatabase *tools = ToolsOf(site);
    const GroupRecord *record = tools ? tools->Group(group) : nullptr;
    if (!record)
        return 0;
    // Bit 2 is set when fewer tools come from a library than the group holds, so at least one does
    // not. With 5 tools, 3 of them from a library, the first two bits give 3; with 3 of 3 they
    // give 1.
    return (record->fromLibrary ? 1 : 0) | (record->fromLibrary < record->tools ? 2 : 0) |
           (record->direct ? 4 : 0) | (record->rows ? 8 : 0);
}
}
