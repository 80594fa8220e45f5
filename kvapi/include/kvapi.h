#pragma once
// The host API: the site a host fills with its callback tables, the tool registry and the
// records tool plug-ins hand over. Every export takes the site first.
#include <cstdarg>
#include <cstdint>
#include <platform/win32/records.h>

class QWidget;

#define KVAPI_API __attribute__((visibility("default")))

struct KV_SITE;
struct KV_SITEPRIVATE;

#include "kvapi_host.h"

// The host allocates the site zero-filled, fills it and keeps it alive while it is initialised.
struct KV_SITE {
    int32_t version;     // 1
    char cachePath[128]; // the tool registration cache; empty runs without a cache
    KV_HOSTAPP *app;
    KV_HOSTDIALOGS *dialogs;
    KV_HOSTSELHANDLER *selHandler;
    KV_HOSTSTATUSBAR *statusBar;
    KV_HOSTIMAGEWND *imageWnd;
    KV_HOSTDOCUMENT *document;
    KV_HOSTERROROUT *errorOut;
    KV_HOSTWINMENU *winMenu;
    KV_HOSTSERVICES *services;
    uint8_t reserved[92];
    KV_SITEPRIVATE *priv; // the library's own; null outside Init/Free
};

// ---- Selection handlers made on the host's side.

// The caller's callbacks, each with the site first and its user data third.
struct KV_SELHANDLERDESC {
    QWidget *window;
    intptr_t (*a)(KV_SITE *site, intptr_t value, intptr_t userData, intptr_t second, intptr_t third);
    intptr_t (*b)(KV_SITE *site, intptr_t value, intptr_t userData, intptr_t second);
    intptr_t (*c)(KV_SITE *site, intptr_t value, intptr_t userData);
    intptr_t (*d)(KV_SITE *site, intptr_t value, intptr_t userData); // the last call
    intptr_t userData;
};

// What the host's slot 0 receives: the window and four adapters, each called with the handler
// first and the block third; the host calls d once, last.
struct KV_SELHANDLERREC {
    QWidget *window;
    intptr_t (*a)(void *handler, intptr_t value, void *block, intptr_t second, intptr_t third);
    intptr_t (*b)(void *handler, intptr_t value, void *block, intptr_t second);
    intptr_t (*c)(void *handler, intptr_t value, void *block);
    intptr_t (*d)(void *handler, intptr_t value, void *block);
    void *block;
};

// ---- Hooks.

// A window event as hooks see it; the library's own notices carry the node in lParam.
struct KV_MSG {
    QWidget *window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    uint32_t time;
    POINT point;
};

// Answers 0 (not taken), 2 (pass on, with the pass-on bit in the mask) or anything else (taken);
// answer is the word the dispatcher hands back, holding the event's class on entry.
using KV_HOOKPROC = int (*)(KV_SITE *site, const KV_MSG *event, intptr_t userData, uint32_t *answer);

enum : uint32_t {
    kKvHookImageWindow = 4,
    kKvHookPaneDialog = 8,
    kKvHookPassOn = 0x1000,
};
enum : uint32_t { kKvHookInstalled = 1224, kKvHookRemoved = 1225 };

struct KV_HOOK {
    KV_HOOKPROC callback;
    intptr_t userData;
    uint32_t mask; // low 16 bits count
    void *module;  // the callback's library, held loaded while the hook exists; or null
};

struct KV_HOOKNODE {
    KV_HOOKPROC callback;
    intptr_t userData;
    uint16_t mask;
    void *module;
    int32_t removed;
    int32_t inUse;
    KV_HOOKNODE *next;
    KV_HOOKNODE *previous;
};

// ---- Tool registration records.

// A parameter as a tool declares it and as the registration info keeps it.
struct KV_TOOLPARAMDESC {
    int32_t id; // negative ids are reserved
    int32_t value;
    int32_t type; // 0 to 14
    int32_t count;
    int32_t flags;
    uint16_t offset; // of the first element in the private data
    uint16_t reserved;
};
static_assert(sizeof(KV_TOOLPARAMDESC) == 24);

struct KV_TOOLDLGDESC {
    int32_t dialogId;
    int32_t value;
    int32_t kind;
    int32_t procNameId;
    uint16_t templateOrMask;
    uint16_t reserved;
};
static_assert(sizeof(KV_TOOLDLGDESC) == 20);

// What a tool library hands to VXRegisterTool; the three tables hold 7 entries when imageTypes
// has 32 or 64, else 5.
struct KV_TOOLREG {
    uint16_t toolFlags;
    uint16_t reserved;
    int32_t stringBase; // ID name; +1 group path, +2 menu name, +3 description, +4 progress text
    int32_t iconString;
    int32_t entryBase; // name of entry point k is string entryBase + k
    uint16_t privateSize;
    uint16_t imageTypes;
    const uint32_t *fragmentFlags;
    const uint32_t *methodFlags;
    const uint32_t *capsFlags;
    const KV_TOOLPARAMDESC *const *params; // null-terminated, or null
    const KV_TOOLDLGDESC *const *dialogs;  // null-terminated, or null
};

inline constexpr int kKvImageTypeCount = 7;

// One per dialog descriptor of a tool instance; the tuner code fills the last four fields.
struct KV_TUNER {
    int32_t open;
    int32_t position;
    int32_t busy;
    int32_t key; // the descriptor's dialog id
    int32_t value;
    int32_t kind;
    int32_t procNameId;
    uint16_t templateOrMask;
    void *block;
    void *node;
    void *proc;
};

struct KV_REGTOOLINFO {
    uint16_t toolFlags;
    int32_t stringBase;
    int32_t iconString;
    int32_t entryBase;
    uint16_t privateSize;
    uint16_t imageTypes;
    uint32_t fragmentFlags[kKvImageTypeCount];
    uint32_t methodFlags[kKvImageTypeCount];
    uint32_t capsFlags[kKvImageTypeCount];
    uint32_t paramCount;
    KV_TOOLPARAMDESC *params;
    uint32_t dialogCount;
    KV_TOOLDLGDESC *dialogs;
};

// An entry point of a tool library; each is called through its own signature.
using KV_TOOLENTRY = void (*)();
inline constexpr int kKvToolEntryCount = 13;

// A tool instance; its private data (parameter values and the tool's own) follows the record.
struct KV_TOOL {
    int32_t refCount;
    int32_t state; // bit 0: being deleted
    int32_t toolId;
    KV_TOOLENTRY entries[kKvToolEntryCount];
    int32_t tunerCount;
    KV_TUNER *tuners;
};

// Parameter types.
enum : int32_t {
    kKvParamString = 6,
    kKvParamPoint = 8,
    kKvParamRect = 9,
    kKvParamFragment = 10,
    kKvParamWorkArea = 11,
    kKvParamTool = 12,
    kKvParamPane = 13,
    kKvParamDocument = 14,
};

// Reserved parameter ids: every tool of a kind has them. Ids -16 and -22 to -24 have roles the
// tools and the host agree between them; the library only stores them.
enum : int32_t {
    kKvOutputParam = -1,
    kKvFragmentOriginParam = -2, // where a moved copy of the selection goes (run mode 2)
    kKvSecondFragmentParam = -3,
    kKvInputParam = -4,
    kKvSourceParam = -5, // cleared after every run
    kKvSelectionParam = -6,
    kKvRunModeParam = -7,
    kKvOverridingSelectionParam = -8, // taken before -6 when set
    kKvNoProgressParam = -9,
    kKvPaneParam = -10,
    kKvAcceptableParam = -12, // declared and 0: the tool refuses to run
    kKvSmoothingParam = -13,
    kKvRunFlagsParam = -14,
    kKvMaskFragmentParam = -15,
    kKvNewSizeParam = -17,
    kKvNewResolutionParam = -18, // x in the low 16 bits, y in the high 16 bits
    kKvNewTypeParam = -19,
    kKvNewPaletteParam = -20, // red in the low byte, then green, then blue
    kKvDocumentParam = -21,
    kKvCoverageParam = -25,         // 8-bit coverage of a selection run's result
    kKvCoverageFallbackParam = -26, // also the mask source of a run with a separate output
    kKvMaskSourceParam = -27,       // cleared after every run
    kKvReplaceParam = -28,
    kKvToolParam = -32,
};

// Parameters a tool may declare for document runs; the library fills or reads them.
enum : int32_t {
    kKvDocumentRectParam = 52,
    kKvLayerOffsetParam = 53,
    kKvDocumentModeParam = 58, // 1 for run modes 0 and 1
    kKvLayerFlagsParam = 59,
};

// Values of kKvRunModeParam: 1 and 4 write into the output, or into the input when there is no
// output, sharing the selection; 2 writes into the output with a copy of the selection moved.
enum : int32_t { kKvRunShared = 1, kKvRunMovedCopy = 2, kKvRunSharedToo = 4 };

// Bits of kKvRunFlagsParam and of kKvLayerFlagsParam.
enum : int32_t {
    kKvRunFlagNoMargin = 1,
    kKvRunFlagsClearedByMethod = 0xf0, // cleared before a run of a method with kKvMethodClearRunFlags
    kKvLayerFlagNoCoverage = 1,
};

// Error codes. The message table gives the texts of those a user sees explained.
enum : int {
    kKvErrUserAbort = 1,
    kKvErrSilent = 3, // cleared without a message
    kKvErrOutOfMemory = 16,
    kKvErrLoadToolNamed = 49,
    kKvErrCreateTool = 50,
    kKvErrCreateToolNamed = 51,
    kKvErrNeedsBackupNamed = 53,
    kKvErrImageTypeNamed = 55,
    kKvErrNoParamEntry = 96, // the tool gets or sets the parameter itself and has no entry for it
    kKvErrParamIndex = 97,
    kKvErrParamType = 102,
    kKvErrNotFound = 103, // a parameter, document or layer
    kKvErrToolNotFound = 104,
    kKvErrRunMode = 105,
    kKvErrNoInput = 106,
    kKvErrNoOutput = 107,
    kKvErrNoFragment = 108,
    kKvErrNotAcceptable = 115,
    kKvErrNotLocked = 116,
    kKvErrNoRows = 117,
    kKvErrStringMissing = 118,
    kKvErrMethod = 119,
    kKvErrBadArgument = 256,
    kKvErrInTool = 512,
    kKvErrNoSite = 768,
    kKvErrShown = 1024,
};

// Slot flags of a registered tool.
enum : uint32_t {
    kKvToolFromLibrary = 1,
    kKvToolMethodDirect = 4, // first capability entry has low bits 4 or 5
    kKvToolMethodRows = 8,
};

// Key kinds of the registered-tool queries.
enum : int { kKvKeyName = 0, kKvKeyNumber = 1 };

extern "C" {
using KV_TOOLENTRYPOINT = int (*)(KV_SITE *site);

KVAPI_API int VXInitSitePrivateData(KV_SITE *site);
KVAPI_API void VXFreeSitePrivateData(KV_SITE *site);

// Errors.
KVAPI_API int VXErrorCode(KV_SITE *site, int code, const char *source, int line, int keep);
KVAPI_API void VXSetErrorCode(KV_SITE *site, int code, const char *source, int line, int keep);
KVAPI_API void VXStoreErrorCode(KV_SITE *site, int code);
KVAPI_API void VXSetErrorInt(KV_SITE *site, int index, int value);
KVAPI_API void VXSetErrorLong(KV_SITE *site, int index, long value);
KVAPI_API void VXSetErrorString(KV_SITE *site, int index, const char *value);
KVAPI_API void VXSetErrorIntExt(KV_SITE *site, int index, int value, int onlyIfClear);
KVAPI_API void VXSetErrorLongExt(KV_SITE *site, int index, long value, int onlyIfClear);
KVAPI_API void VXSetErrorStringExt(KV_SITE *site, int index, const char *value, int onlyIfClear);
KVAPI_API void VXResetError(KV_SITE *site);
KVAPI_API KV_TOOL *VXResetErrorToolHandle(KV_SITE *site, KV_TOOL *tool);
KVAPI_API int VXFreezeError(KV_SITE *site);
KVAPI_API int VXUnfreezeError(KV_SITE *site);
KVAPI_API int VXRegisterErrorHandler(KV_SITE *site, int code, ...);
KVAPI_API int VXvRegisterErrorHandler(KV_SITE *site, int code, va_list args);
KVAPI_API int VXParamsNotOKErrorCode(KV_SITE *site, KV_TOOL *tool, const char *source, int line);
KVAPI_API int VXEnablePrivateErrorProcessing(KV_SITE *site, int on);
KVAPI_API void VXPrintErrorState(KV_SITE *site);
KVAPI_API void VXPrintError(KV_SITE *site, KV_TOOL *tool, int code);

// Host forwarding: VX<slot> for every slot a host table lists with F.
#define KV_DECLARE_FORWARD(X, name, result, params, args)                                                    \
    KVAPI_API result VX##name KV_WITH(KV_SITE *site, params);
#define KV_NO_EXPORT(X, name, result, params, args)
#define KV_DECLARE_FORWARDS(iface, field, slots, count) slots(KV_DECLARE_FORWARD, KV_NO_EXPORT, ~)
KV_HOST_INTERFACES(KV_DECLARE_FORWARDS)
#undef KV_DECLARE_FORWARDS
#undef KV_DECLARE_FORWARD

// Host compositions.
KVAPI_API QWidget *VXCreateNewImage(KV_SITE *site, void *workArea);
KVAPI_API QWidget *VXCreateNewImageEx(KV_SITE *site, void *workArea, intptr_t a, intptr_t b, intptr_t c);
KVAPI_API int VXResetObjSource(KV_SITE *site, void *object);
KVAPI_API int VXOpenProgressIndicator(KV_SITE *site, void *module, int stringId);
KVAPI_API int VXSetPreview(KV_SITE *site, ...);
KVAPI_API void VXDeletePreview(KV_SITE *site, ...);
KVAPI_API void *VXGetImageWA(KV_SITE *site, QWidget *window, int which);
KVAPI_API int VXUndo(KV_SITE *site, QWidget *window);
KVAPI_API int VXRedo(KV_SITE *site, QWidget *window);
KVAPI_API int VXUpdateBackup(KV_SITE *site, QWidget *window, const char *action);
KVAPI_API int VXSetImageDirtyFlag(KV_SITE *site, QWidget *window, int flag);
KVAPI_API int VXSetImageWA(KV_SITE *site, QWidget *window, void *workArea, int which);
KVAPI_API int VXGetImageRect(KV_SITE *site, QWidget *window, RECT *rect);
KVAPI_API void *VXCreateSelHandler(KV_SITE *site, const KV_SELHANDLERDESC *descriptor);

// Through the window's draw context: nothing happens (0) when the host gives none.
KVAPI_API int VXClientToWA(KV_SITE *site, QWidget *window, POINT *point, int rounding);
KVAPI_API int VXClientToWARect(KV_SITE *site, QWidget *window, RECT *rect, int rounding);
KVAPI_API int VXWAToClient(KV_SITE *site, QWidget *window, POINT *point, int rounding);
KVAPI_API int VXWAToClientRect(KV_SITE *site, QWidget *window, RECT *rect, int rounding);
KVAPI_API int VXAnimationBegin(KV_SITE *site, QWidget *window, uint32_t start, uint32_t count,
                               PALETTEENTRY *entries);
KVAPI_API int VXAnimateWAPalette(KV_SITE *site, QWidget *window, uint32_t start, uint32_t count,
                                 PALETTEENTRY *entries);
KVAPI_API void VXAnimationEnd(KV_SITE *site, QWidget *window);
KVAPI_API int VXInvalidateImageRect(KV_SITE *site, QWidget *window, const RECT *rect, intptr_t value);
KVAPI_API int VXInvalidateFastImageRect(KV_SITE *site, QWidget *window, const RECT *rect, intptr_t value);

// Hooks.
KVAPI_API KV_HOOKNODE *VXSetVXHook(KV_SITE *site, const KV_HOOK *hook);
KVAPI_API void VXRemoveVXHook(KV_SITE *site, KV_HOOKNODE *node);
KVAPI_API int VXIsSomethingInterest(KV_SITE *site, const KV_MSG *event, uint32_t hookClass, uint32_t *answer);
KVAPI_API int VXDefVXHookProc(KV_SITE *site, const KV_MSG *event, uint32_t *answer);

// Tool registration and queries.
KVAPI_API int VXRegisterTool(KV_SITE *site, const KV_TOOLREG *reg);
KVAPI_API int VXGetRegToolNumber(KV_SITE *site);
KVAPI_API int VXGetRegToolItem(KV_SITE *site, uint16_t slot);
KVAPI_API int VXGetRegToolIDNumber(KV_SITE *site, const char *idName);
KVAPI_API int VXGetRegToolIDName(KV_SITE *site, int slot, char *buffer, int size);
KVAPI_API int VXGetRegToolMenuName(KV_SITE *site, const void *key, int kind, char *buffer, int size);
KVAPI_API int VXGetRegToolGroupName(KV_SITE *site, const void *key, int kind, char *buffer, int size);
KVAPI_API int VXGetRegToolDLLName(KV_SITE *site, const void *key, int kind, char *buffer, int size);
KVAPI_API int VXGetRegToolIconBitmap(KV_SITE *site, const void *key, int kind, char *buffer, int size);
KVAPI_API int VXGetRegToolInfo(KV_SITE *site, const void *key, int kind, KV_REGTOOLINFO *info);
KVAPI_API uint32_t VXGetRegToolType(KV_SITE *site, const void *key, int kind);
KVAPI_API int VXLockRegToolLibrary(KV_SITE *site, const void *key, int kind);
KVAPI_API void VXUnlockRegToolLibrary(KV_SITE *site, const void *key, int kind);
KVAPI_API void *VXGetRegToolModule(KV_SITE *site, const void *key, int kind);
KVAPI_API int VXGetRegToolInterface(KV_SITE *site, const void *key, int kind, KV_TOOLENTRY *entries);
KVAPI_API int VXGetGroupNumber(KV_SITE *site);
KVAPI_API int VXGetGroup(KV_SITE *site, uint16_t group);
KVAPI_API int VXGetGroupIDName(KV_SITE *site, int group, char *buffer, int size);
KVAPI_API int VXGetGroupIDNumber(KV_SITE *site, const char *name);
KVAPI_API int VXGetGroupType(KV_SITE *site, int group);

// Tool instances and parameters.
KVAPI_API int VXDLLErrorCode(KV_SITE *site, KV_TOOL *tool, int code);
KVAPI_API char *VXAllocString(KV_SITE *site, const char *text);
KVAPI_API void VXDeleteString(KV_SITE *site, char *text);
KVAPI_API KV_TOOL *VXCreateTool(KV_SITE *site, const char *idName);
KVAPI_API KV_TOOL *VXCreateToolByIDNumber(KV_SITE *site, int idNumber);
KVAPI_API KV_TOOL *VXCreateToolIndirect(KV_SITE *site, KV_TOOL *tool);
KVAPI_API KV_TOOL *VXAddToolRef(KV_SITE *site, KV_TOOL *tool);
KVAPI_API void VXDeleteTool(KV_SITE *site, KV_TOOL *tool);
KVAPI_API void *VXGetDataAddress(KV_SITE *site, KV_TOOL *tool);
KVAPI_API int VXGetToolID(KV_SITE *site, KV_TOOL *tool);
KVAPI_API int VXGetToolInfo(KV_SITE *site, KV_TOOL *tool, KV_REGTOOLINFO *info);
KVAPI_API uint32_t VXGetFragmentFlags(KV_SITE *site, KV_TOOL *tool, int index);
KVAPI_API uint32_t VXGetMethodFlags(KV_SITE *site, KV_TOOL *tool, int index);
KVAPI_API uint32_t VXGetCapsFlags(KV_SITE *site, KV_TOOL *tool, int index);
KVAPI_API uint32_t VXGetWAFlags(KV_SITE *site, KV_TOOL *tool);
KVAPI_API int VXGetToolText(KV_SITE *site, KV_TOOL *tool, int index, char *buffer, int size);
KVAPI_API int VXGetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, void *destination);
KVAPI_API int VXGetParameterByRef(KV_SITE *site, KV_TOOL *tool, int id, int index, void *destination);
KVAPI_API int VXSetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, const void *value);
KVAPI_API int VXSetParameterByRef(KV_SITE *site, KV_TOOL *tool, int id, int index, const void *value);
KVAPI_API int VXDefGetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, void *destination);
KVAPI_API int VXDefSetParameter(KV_SITE *site, KV_TOOL *tool, int id, int index, const void *value);
KVAPI_API int VXGetParamDimension(KV_SITE *site, KV_TOOL *tool, int id);
KVAPI_API int VXCopyParameter(KV_SITE *site, void *destination, const void *source, int type, int share);
KVAPI_API void VXDeleteParameter(KV_SITE *site, void *value, int type);
KVAPI_API int VXCopyToolParams(KV_SITE *site, KV_TOOL *destination, KV_TOOL *source);
}

// A registered-tool key by number, for the key/kind queries.
namespace kvapi {
inline const void *KvToolKey(int number) {
    return reinterpret_cast<const void *>(static_cast<intptr_t>(number));
}
} // namespace kvapi
