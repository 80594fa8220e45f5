// Tool instances: creation, references, deletion and their parameters.
#include "param_copy.h"
#include "site_private.h"
#include "tool_params.h"
#include "tuners/tuner_panes.h"

#include <cstdlib>
#include <cstring>
#include <new>

using namespace kvapi;

namespace {

// Creates reference-counted tool instances from registry slots and gives access to their
// parameters. An instance is one zeroed block, the KV_TOOL header followed by the private data
// that the parameter records' offsets point into. Creation locks the tool, copies its entry points
// and runs Init; dropping the last reference runs Terminate, releases the parameters, unlocks the
// tool and frees the block. The get and set functions meet in AccessParameter, which either calls
// the tool's own entry or copies between the caller's place and the private data.
constexpr char kParamSource[] = "Param.cpp";
constexpr char kInstanceSource[] = "Toolinst.cpp";

using InitEntry = intptr_t (*)(KV_SITE *, KV_TOOL *);
using GetEntry = intptr_t (*)(KV_SITE *, KV_TOOL *, int, int, void *);
using SetEntry = intptr_t (*)(KV_SITE *, KV_TOOL *, int, int, const void *);
enum : int { kEntryInit = 1, kEntryTerminate = 2, kEntryGet = 3, kEntrySet = 4 };
// The first two bits hand a plain set or get to the tool's own entry. The copy bits matter on the
// default path, where a clear bit means the value is shared.
enum : int32_t { kFlagToolSets = 2, kFlagToolGets = 4, kFlagGetCopies = 8, kFlagSetCopies = 0x10 };

uint8_t *PrivateData(KV_TOOL *tool) {
    return reinterpret_cast<uint8_t *>(tool) + sizeof(KV_TOOL);
}

// The slot is looked up again on each call from the low 16 bits of toolId, so callers must handle
// null, as when the site has no registry.
const ToolSlot *SlotOf(KV_SITE *site, const KV_TOOL *tool) {
    ToolDatabase *tools = ToolsOf(site);
    return tools ? tools->Slot(tools->Find(KvToolKey(tool->toolId & 0xffff), kKvKeyNumber)) : nullptr;
}

// Runs an entry point with the instance referenced and its answer routed as a tool's.
template <typename Entry, typename... Args>
int CallEntry(KV_SITE *site, KV_TOOL *tool, int which, Args... args) {
    auto entry = reinterpret_cast<Entry>(tool->entries[which]);
    // The extra reference keeps the block valid until ReportToolAnswer has used it, even if the
    // entry drops a reference itself. The VXDeleteTool below may then be the call that frees the
    // instance, so the code is worked out first.
    ++tool->refCount;
    const int answer = static_cast<int>(entry(site, tool, args...));
    const int code = ReportToolAnswer(site, tool, answer);
    VXDeleteTool(site, tool);
    return code;
}

void FreeInstance(KV_TOOL *tool) {
    // The tuners are a separate allocation, null for a tool without dialogs, which free accepts.
    std::free(tool->tuners);
    std::free(tool);
}

// Every element released as a set of a zero value that copies, from the last to the first.
void ReleaseParameters(KV_SITE *site, KV_TOOL *tool, const ToolSlot &slot) {
    for (auto record = slot.params.rbegin(); record != slot.params.rend(); ++record) {
        const uint32_t size = ParamElementSize(record->type);
        if (!IsParamRecordSound(*record, slot.info.privateSize))
            continue;
        // With offset 16, count 3 and 8-byte elements this releases bytes 32, 24 and 16 of the
        // private data, in that order.
        for (int i = record->count - 1; i >= 0; --i)
            VXDeleteParameter(site, PrivateData(tool) + record->offset + i * size, record->type);
    }
}

// Searches backwards, so the later of two records with the same id wins.
const KV_TOOLPARAMDESC *FindParam(const ToolSlot &slot, int id) {
    for (auto record = slot.params.rbegin(); record != slot.params.rend(); ++record)
        if (record->id == id)
            return &*record;
    return nullptr;
}

// Get and Set may be handed to the tool's entry. DefGet and DefSet skip it, so an entry can use
// them on its own parameter without being called again.
enum class Access { Get, Set, DefGet, DefSet };

// Copies the bytes out because an element's offset need not be aligned for a pointer.
bool HoldsPointer(const uint8_t *element) {
    void *value;
    std::memcpy(&value, element, sizeof value);
    return value != nullptr;
}

// Returns 0 or an error code; place is the destination of a get and the source of a set. Slot, id
// and index are checked before the flags choose a path, so a tool's entry is called only with an
// id and index that its records contain.
int AccessParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, void *place, Access access, bool byRef) {
    auto fail = [&](int code, bool keep = false) {
        VXErrorCode(site, code, kParamSource, __LINE__, keep);
        return code;
    };
    if (!tool || !place)
        return fail(kKvErrBadArgument);
    const ToolSlot *slot = SlotOf(site, tool);
    if (!slot)
        return fail(kKvErrBadArgument, true);
    const KV_TOOLPARAMDESC *record = FindParam(*slot, id);
    if (!record)
        return fail(kKvErrNotFound);
    if (index < 0 || index >= record->count)
        return fail(kKvErrParamIndex);
    const bool get = access == Access::Get || access == Access::DefGet;
    if (access == Access::Get && (record->flags & kFlagToolGets)) {
        if (!tool->entries[kEntryGet])
            return fail(kKvErrNoParamEntry);
        return CallEntry<GetEntry>(site, tool, kEntryGet, id, index, place);
    }
    if (access == Access::Set && (record->flags & kFlagToolSets)) {
        if (!tool->entries[kEntrySet])
            return fail(kKvErrNoParamEntry);
        return CallEntry<SetEntry>(site, tool, kEntrySet, id, index, static_cast<const void *>(place));
    }
    // Together with the index check this keeps the element inside the private data. It comes after
    // the entry calls because those do not use the record's offset.
    if (!IsParamRecordSound(*record, slot->info.privateSize))
        return fail(kKvErrParamType);
    // For type 8, whose elements take 8 bytes, offset 32 and index 1 give byte 40 of the private
    // data.
    uint8_t *element = PrivateData(tool) + record->offset + index * ParamElementSize(record->type);
    // Each direction has its own bit: flags 8 copies on get but shares on set, and 0x18 copies
    // both ways. By-reference access shares whatever the flags say.
    const bool share = byRef || !(record->flags & (get ? kFlagGetCopies : kFlagSetCopies));
    // A tool given another pane dialog takes its pane tuners out of the one it had.
    if (access == Access::Set && id == kKvPaneParam && HoldsPointer(element))
        tuners::DetachPaneTuners(site, tool);
    const int code = get ? CopyParamValue(site, place, element, record->type, share)
                         : CopyParamValue(site, element, place, record->type, share);
    return code ? fail(code) : 0;
}

} // namespace

extern "C" {

KVAPI_API int VXDLLErrorCode(KV_SITE *site, KV_TOOL *tool, int code) {
    ErrorHandler *errors = ErrorsOf(site);
    return errors ? errors->RecordToolAnswer(tool, tool ? tool->toolId & 0xffff : 0, code) : 0;
}

// Null text gives an empty string, so null comes back only when the allocation fails. The caller
// owns the copy and releases it with VXDeleteString.
KVAPI_API char *VXAllocString(KV_SITE *, const char *text) {
    const size_t length = text ? std::strlen(text) : 0;
    auto *copy = static_cast<char *>(std::calloc(length + 1, 1));
    if (copy && length)
        std::memcpy(copy, text, length);
    return copy;
}

KVAPI_API void VXDeleteString(KV_SITE *, char *text) {
    std::free(text);
}

// Returns an instance holding one reference, or null. Each failure exit gives back exactly what
// was acquired before it, so a new step needs its undo in the exits after it.
KVAPI_API KV_TOOL *VXCreateToolByIDNumber(KV_SITE *site, int idNumber) {
    ToolDatabase *tools = ToolsOf(site);
    const ToolSlot *slot = tools ? tools->Slot(tools->Find(KvToolKey(idNumber), kKvKeyNumber)) : nullptr;
    if (!slot) {
        VXErrorCode(site, kKvErrCreateTool, kInstanceSource, __LINE__, 1);
        return nullptr;
    }
    // Zeroed memory matters: a parameter that Init never sets is still released later, and must
    // then hold null and not stray bytes.
    auto *tool = static_cast<KV_TOOL *>(std::calloc(1, sizeof(KV_TOOL) + slot->info.privateSize));
    if (!tool) {
        VXErrorCode(site, kKvErrOutOfMemory, kInstanceSource, __LINE__, 0);
        return nullptr;
    }
    // Set before Init runs, so an Init that accesses parameters through CallEntry moves the count
    // from 1 to 2 and back without deleting the instance.
    tool->refCount = 1;
    tool->toolId = idNumber & 0xffff;
    // No lock is held when this fails, so this exit frees without unlocking.
    if (!tools->Lock(tool->toolId)) {
        FreeInstance(tool);
        return nullptr;
    }
    std::copy(slot->entries.begin(), slot->entries.end(), tool->entries);
    if (!slot->dialogs.empty()) {
        tool->tuners = static_cast<KV_TUNER *>(std::calloc(slot->dialogs.size(), sizeof(KV_TUNER)));
        if (!tool->tuners) {
            VXErrorCode(site, kKvErrOutOfMemory, kInstanceSource, __LINE__, 0);
            tools->Unlock(tool->toolId);
            FreeInstance(tool);
            return nullptr;
        }
        tool->tunerCount = static_cast<int32_t>(slot->dialogs.size());
        for (size_t i = 0; i < slot->dialogs.size(); ++i) {
            const KV_TOOLDLGDESC &d = slot->dialogs[i];
            tool->tuners[i] = {
                0,       0,       0,      d.dialogId, d.value, d.kind, d.procNameId, d.templateOrMask,
                nullptr, nullptr, nullptr};
        }
    }
    if (tool->entries[kEntryInit]) {
        const int answer =
            static_cast<int>(reinterpret_cast<InitEntry>(tool->entries[kEntryInit])(site, tool));
        // A nonzero answer means Init failed. This path does not go through VXDeleteTool, so
        // Terminate is not run for such an instance.
        if (answer) {
            VXStoreErrorCode(site, ReportToolAnswer(site, tool, answer));
            VXResetErrorToolHandle(site, tool);
            // Whatever Init stored is released with the instance.
            ReleaseParameters(site, tool, *slot);
            tools->Unlock(tool->toolId);
            FreeInstance(tool);
            return nullptr;
        }
    }
    return tool;
}

KVAPI_API KV_TOOL *VXCreateTool(KV_SITE *site, const char *idName) {
    const int number = VXGetRegToolIDNumber(site, idName);
    if (!number) {
        VXSetErrorString(site, 0, idName);
        VXErrorCode(site, kKvErrCreateToolNamed, "Vxapitls.cpp", __LINE__, 0);
        return nullptr;
    }
    return VXCreateToolByIDNumber(site, number);
}

// Takes only the id from the given instance; the new one starts with its own zeroed parameters.
KVAPI_API KV_TOOL *VXCreateToolIndirect(KV_SITE *site, KV_TOOL *tool) {
    return tool && SlotOf(site, tool) ? VXCreateToolByIDNumber(site, tool->toolId & 0xffff) : nullptr;
}

// Each added reference must be matched by one VXDeleteTool.
KVAPI_API KV_TOOL *VXAddToolRef(KV_SITE *, KV_TOOL *tool) {
    if (tool)
        ++tool->refCount;
    return tool;
}

KVAPI_API void VXDeleteTool(KV_SITE *site, KV_TOOL *tool) {
    if (!tool || --tool->refCount > 0 || (tool->state & 1))
        return;
    // Marks the teardown as running. If Terminate adds and drops a reference, the count goes from
    // 0 to 1 and back to 0, and this bit stops a second teardown.
    tool->state |= 1;
    ToolDatabase *tools = ToolsOf(site);
    const ToolSlot *slot = SlotOf(site, tool);
    VXFreezeError(site);
    // Runs before the parameters are released, so Terminate can still read them.
    if (tool->entries[kEntryTerminate])
        reinterpret_cast<InitEntry>(tool->entries[kEntryTerminate])(site, tool);
    VXResetErrorToolHandle(site, tool);
    if (slot)
        ReleaseParameters(site, tool, *slot);
    VXUnfreezeError(site);
    if (tools)
        tools->Unlock(tool->toolId);
    // Comes last because the steps above still read the entries, the private data and the id from
    // this block.
    FreeInstance(tool);
}

KVAPI_API void *VXGetDataAddress(KV_SITE *, KV_TOOL *tool) {
    return PrivateData(tool);
}

KVAPI_API int VXGetToolID(KV_SITE *, KV_TOOL *tool) {
    return tool->toolId & 0xffff;
}

KVAPI_API int VXGetToolInfo(KV_SITE *site, KV_TOOL *tool, KV_REGTOOLINFO *info) {
    if (!tool) {
        VXErrorCode(site, kKvErrBadArgument, kInstanceSource, __LINE__, 0);
        return 0;
    }
    return VXGetRegToolInfo(site, KvToolKey(tool->toolId & 0xffff), kKvKeyNumber, info);
}

KVAPI_API int VXGetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, void *destination) {
    return AccessParameter(site, tool, id, index, destination, Access::Get, false);
}

// By reference affects only the default path; a tool that answers its own gets is called exactly
// as for VXGetParameter.
KVAPI_API int VXGetParameterByRef(KV_SITE *site, KV_TOOL *tool, int id, int index, void *destination) {
    return AccessParameter(site, tool, id, index, destination, Access::Get, true);
}

// The const_cast only fits the shared signature: on a set, place is the source and reaches the
// tool's entry as const.
KVAPI_API int VXSetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, const void *value) {
    return AccessParameter(site, tool, id, index, const_cast<void *>(value), Access::Set, false);
}

KVAPI_API int VXSetParameterByRef(KV_SITE *site, KV_TOOL *tool, int id, int index, const void *value) {
    return AccessParameter(site, tool, id, index, const_cast<void *>(value), Access::Set, true);
}

KVAPI_API int VXDefGetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, void *destination) {
    return AccessParameter(site, tool, id, index, destination, Access::DefGet, false);
}

// Besides the tool's Set entry, this also skips the detaching of pane tuners that a plain set
// does.
KVAPI_API int VXDefSetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, const void *value) {
    return AccessParameter(site, tool, id, index, const_cast<void *>(value), Access::DefSet, false);
}

// Valid indices run from 0 to one below the result; 0 means there is no such tool or parameter.
KVAPI_API int VXGetParamDimension(KV_SITE *site, KV_TOOL *tool, int id) {
    const ToolSlot *slot = tool ? SlotOf(site, tool) : nullptr;
    const KV_TOOLPARAMDESC *record = slot ? FindParam(*slot, id) : nullptr;
    return record ? record->count : 0;
}

KVAPI_API int VXCopyParameter(KV_SITE *site, void *destination, const void *source, int type, int share) {
    if (!destination || !source)
        return 256;
    return CopyParamValue(site, destination, source, type, share != 0);
}

KVAPI_API void VXDeleteParameter(KV_SITE *site, void *value, int type) {
    if (!value || !ParamElementSize(type))
        return;
    // Sixteen zero bytes cover the largest element, type 9.
    const uint8_t zero[16] = {};
    VXFreezeError(site);
    CopyParamValue(site, value, zero, type, false);
    VXUnfreezeError(site);
}

// Only a source that hands out parameter 55 itself can copy into another instance; a default
// copy would write over the destination's header.
KVAPI_API int VXCopyToolParams(KV_SITE *site, KV_TOOL *destination, KV_TOOL *source) {
    if (!destination || !source)
        return 0;
    const ToolSlot *slot = SlotOf(site, source);
    const KV_TOOLPARAMDESC *record = slot ? FindParam(*slot, 55) : nullptr;
    if (!record || !(record->flags & kFlagToolGets))
        return 0;
    // VXGetParameter answers 0 on success, so the result is turned round: 1 means copied. The
    // destination instance itself is the place the source's Get entry receives.
    return VXGetParameter(site, source, 55, 0, destination) == 0 ? 1 : 0;
}
}
