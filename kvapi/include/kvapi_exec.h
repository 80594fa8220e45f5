#pragma once
// Running tools: the run itself, the output it would choose, and the row reader and processed-row
// writer that self-driving tools use.
#include <kvapi.h>

#include <cstdint>

namespace KvWA2000 {
class WA;
}
struct FrgRecord;
struct VXRect;
struct SmoothEdgeAccessor;

// Tool entry points of a run.
enum : int {
    kKvEntryProcessBegin = 5,
    kKvEntryPreprocessRow = 6,
    kKvEntrySetPoint = 7,
    kKvEntryProcessEnd = 8,
    kKvEntryMaskOffset = 4, // entries 9 to 12 serve layer masks
};
using KV_PROCESSENTRY = intptr_t (*)(KV_SITE *site, KV_TOOL *tool);
using KV_PREPROCESSROWENTRY = intptr_t (*)(KV_SITE *site, KV_TOOL *tool, int y);
// Answers the processed value of pixel x of the current row.
using KV_SETPOINTENTRY = uint64_t (*)(int x);
using KV_ROWCALLBACK = void (*)(KV_SITE *site, KV_TOOL *tool);

// The processed value of a pixel without a result.
inline constexpr uint32_t kKvNoResult32 = 0xFFFFFFFFu;
inline constexpr uint64_t kKvNoResult64 = ~uint64_t{0};

// Bits of a tool's method (its capability entry for the input's type).
enum : uint32_t {
    kKvMethodKindMask = 7,
    kKvMethodNoSource = 0x80,
    kKvMethodSeparateSource = 0x100,
    kKvMethodFromBackup = 0x200,
    kKvMethodSingleArea = 0x400,
    kKvMethodClearRunFlags = 0x800,
    kKvMethodWholeDocument = 0x100000,
};

// The custom event a run sends to the host's main window first; a non-zero answer vetoes it.
inline constexpr int kKvRunNoticeEvent = 1256;
struct KV_RUNNOTICE {
    KV_TOOL *tool;
    int32_t backupFlag;
    int32_t mode;
};

struct KV_WAROWREADER;
struct KV_ROWWRITER;

extern "C" {
KVAPI_API int VXToolExecute(KV_SITE *site, KV_TOOL *tool, int backupFlag, int mode, int *cancel,
                            KV_ROWCALLBACK rowCallback);
KVAPI_API int VXIsEscAllowed(KV_SITE *site, KV_TOOL *tool);
KVAPI_API int VXGetOutWA(KV_SITE *site, KV_TOOL *tool, KvWA2000::WA **wa);
KVAPI_API int VXGetOutLayerMaskWA(KV_SITE *site, KV_TOOL *tool, KvWA2000::WA **wa);
KVAPI_API int VXGetOutFrg(KV_SITE *site, KV_TOOL *tool, FrgRecord **fragment);
KVAPI_API int VXGetOutRect(KV_SITE *site, FrgRecord *fragment, KvWA2000::WA *wa, RECT *rect, int clip);
KVAPI_API int VXGetOutRectE(KV_SITE *site, KV_TOOL *tool, RECT *rect);

KVAPI_API int VXInitGetWARow(KV_SITE *site, KvWA2000::WA *wa, KV_WAROWREADER **reader);
KVAPI_API int VXGetWARow(KV_SITE *site, int y, void *buffer, KvWA2000::WA *wa, int x, int count,
                         KV_WAROWREADER *reader);
KVAPI_API void VXEndGetWARow(KV_SITE *site, KvWA2000::WA *wa, KV_WAROWREADER *reader);

KVAPI_API KV_ROWWRITER *VXInitInsertProcessedRow(KV_SITE *site, KV_TOOL *tool, int *width, int direct);
KVAPI_API int VXInsertProcessedRow(KV_SITE *site, KV_TOOL *tool, int y, const void *row,
                                   KV_ROWWRITER *writer);
KVAPI_API void VXEndInsertProcessedRow(KV_SITE *site, KV_TOOL *tool, KV_ROWWRITER *writer);
KVAPI_API SmoothEdgeAccessor *VXGetSmoothEdgeData(KV_ROWWRITER *writer);
}
