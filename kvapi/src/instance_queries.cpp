// Questions about a tool instance, answered from its registered tool.
#include "site_private.h"

#include <platform/module/module.h>

using namespace kvapi;

namespace {

constexpr char kQuerySource[] = "Vxapitls.cpp";
constexpr int kToolTextCount = 5; // ID name, group path, menu name, description, progress text

// The instance's registered tool; a null instance records 256.
const ToolSlot *RegisteredTool(KV_SITE *site, const KV_TOOL *tool, int line) {
    if (!tool) {
        VXErrorCode(site, kKvErrBadArgument, kQuerySource, line, 0);
        return nullptr;
    }
    ToolDatabase *tools = ToolsOf(site);
    // Only the low word of toolId is the lookup key, so 0x00120034 finds tool number 0x34.
    return tools ? tools->Slot(tools->Find(KvToolKey(tool->toolId & 0xffff), kKvKeyNumber)) : nullptr;
}

// One lookup serves the three seven-entry flag tables, chosen by a member pointer. The line comes
// from the calling export so that a recorded error points there.
uint32_t FlagsEntry(KV_SITE *site, const KV_TOOL *tool, int index, const uint32_t (KV_REGTOOLINFO::*table)[7],
                    int line) {
    const ToolSlot *slot = RegisteredTool(site, tool, line);
    // An unregistered tool or an index out of range reads as 0 and records no error here, which a
    // caller cannot tell from an entry that is really 0.
    return slot && index >= 0 && index < kKvImageTypeCount ? (slot->info.*table)[index] : 0;
}

} // namespace

extern "C" {

KVAPI_API uint32_t VXGetFragmentFlags(KV_SITE *site, KV_TOOL *tool, int index) {
    return FlagsEntry(site, tool, index, &KV_REGTOOLINFO::fragmentFlags, __LINE__);
}

KVAPI_API uint32_t VXGetMethodFlags(KV_SITE *site, KV_TOOL *tool, int index) {
    return FlagsEntry(site, tool, index, &KV_REGTOOLINFO::methodFlags, __LINE__);
}

KVAPI_API uint32_t VXGetCapsFlags(KV_SITE *site, KV_TOOL *tool, int index) {
    return FlagsEntry(site, tool, index, &KV_REGTOOLINFO::capsFlags, __LINE__);
}

KVAPI_API uint32_t VXGetWAFlags(KV_SITE *site, KV_TOOL *tool) {
    const ToolSlot *slot = RegisteredTool(site, tool, __LINE__);
    return slot ? slot->info.imageTypes : 0;
}

KVAPI_API int VXGetToolText(KV_SITE *site, KV_TOOL *tool, int index, char *buffer, int size) {
    // A null instance answers 0, while the later failures answer -1. Testing it here also keeps
    // RegisteredTool from being the one to record the error.
    if (!tool) {
        VXErrorCode(site, kKvErrBadArgument, kQuerySource, __LINE__, 0);
        return 0;
    }
    const ToolSlot *slot = RegisteredTool(site, tool, __LINE__);
    // The text is read from the tool's module, so a tool that is not locked or has no module
    // answers -1.
    if (!slot || slot->lockCount <= 0 || !slot->module)
        return -1;
    if (index < 0 || index >= kToolTextCount) {
        VXErrorCode(site, kKvErrBadArgument, kQuerySource, __LINE__, 0);
        return -1;
    }
    // The texts have consecutive string ids: with a base of 100, index 2 loads string 102, the
    // menu name. An empty string has length 0 and counts as missing.
    const int length = platform::LoadString(slot->module, slot->info.stringBase + index, buffer, size);
    if (length <= 0) {
        VXErrorCode(site, kKvErrStringMissing, kQuerySource, __LINE__, 0);
        return -1;
    }
    return length;
}
}
