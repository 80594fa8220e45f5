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

// ---- Host interface objects: a callback table and a version word the library never reads.

struct KV_HOSTAPP;
struct KV_HOSTAPP_TABLE {
    int (*GetHostName)(KV_HOSTAPP *self, char *buffer, int size);
    void *(*GetInstance)(KV_HOSTAPP *self); // the host program's module
    QWidget *(*GetMainWnd)(KV_HOSTAPP *self);
    QWidget *(*GetActiveOLEFrameWnd)(KV_HOSTAPP *self);
    QWidget *(*GetClientWnd)(KV_HOSTAPP *self);
    QWidget *(*GetActiveImageWnd)(KV_HOSTAPP *self);
    int (*IsImageWnd)(KV_HOSTAPP *self, QWidget *window);
    int (*IsBackupCreatingAllowed)(KV_HOSTAPP *self);
    int (*GetHelpPath)(KV_HOSTAPP *self, char *buffer, int size);
    int (*CallStandardHelp)(KV_HOSTAPP *self, void *module, int stringId);
    int (*GetMonitorGamma)(KV_HOSTAPP *self, intptr_t red, intptr_t green, intptr_t blue);
    int (*WantMouseInput)(KV_HOSTAPP *self, int flag);
    int (*GetCntHelpPath)(KV_HOSTAPP *self, char *buffer, int size);
};
static_assert(sizeof(KV_HOSTAPP_TABLE) == 13 * sizeof(void *));

struct KV_HOSTSTATUSBAR;
struct KV_HOSTSTATUSBAR_TABLE {
    int (*RegisterSBSource)(KV_HOSTSTATUSBAR *self, intptr_t a, intptr_t b, int flag);
    int (*SetSBMessage)(KV_HOSTSTATUSBAR *self, int source, const char *text);
    int (*DeleteSBMessage)(KV_HOSTSTATUSBAR *self, int source, int flag);
    int (*UnregisterSBSource)(KV_HOSTSTATUSBAR *self, int source);
    int (*FlushStatusBarBuffer)(KV_HOSTSTATUSBAR *self);
};
static_assert(sizeof(KV_HOSTSTATUSBAR_TABLE) == 5 * sizeof(void *));

struct KV_HOSTERROROUT;
struct KV_HOSTERROROUT_TABLE {
    int (*ErrorMessageBox)(KV_HOSTERROROUT *self, QWidget *owner, const char *text, const char *caption,
                           const char *detail, uint32_t flags);
    // The two numbers the error handler registers its status-bar source with.
    void (*GetSBSourceValues)(KV_HOSTERROROUT *self, int32_t *first, int32_t *second);
};
static_assert(sizeof(KV_HOSTERROROUT_TABLE) == 2 * sizeof(void *));

struct KV_HOSTWINMENU;
struct KV_HOSTWINMENU_TABLE {
    intptr_t (*Value0)(KV_HOSTWINMENU *self);
    intptr_t (*Value1)(KV_HOSTWINMENU *self);
    intptr_t (*Value2)(KV_HOSTWINMENU *self);
};
static_assert(sizeof(KV_HOSTWINMENU_TABLE) == 3 * sizeof(void *));

struct KV_HOSTSERVICES;
struct KV_HOSTSERVICES_TABLE {
    int (*OpenProgressIndicator1)(KV_HOSTSERVICES *self, const char *text);
    int (*ProcessAbortProc)(KV_HOSTSERVICES *self, intptr_t value, intptr_t position, intptr_t range);
    int (*CloseProgressIndicator)(KV_HOSTSERVICES *self, intptr_t value);
    int (*UpdateToolBar)(KV_HOSTSERVICES *self, intptr_t value);
    int (*GetProfileInt)(KV_HOSTSERVICES *self, const char *section, const char *key, int fallback);
    int (*GetProfileString)(KV_HOSTSERVICES *self, const char *section, const char *key, const char *fallback,
                            char *buffer, int size);
    int (*WriteProfileInt)(KV_HOSTSERVICES *self, const char *section, const char *key, int value);
    int (*WriteProfileString)(KV_HOSTSERVICES *self, const char *section, const char *key, const char *text);
    int (*UpdateSelectBar)(KV_HOSTSERVICES *self);
    int (*Tablet_GetPressure)(KV_HOSTSERVICES *self, intptr_t a, intptr_t b);
    int (*Tablet_EmptyPacketQueue)(KV_HOSTSERVICES *self);
    int (*GetBackgroundColor)(KV_HOSTSERVICES *self, COLORREF *colour);
    int (*GetForegroundColor)(KV_HOSTSERVICES *self, COLORREF *colour);
    int (*SetBackgroundColor)(KV_HOSTSERVICES *self, COLORREF colour);
    int (*SetForegroundColor)(KV_HOSTSERVICES *self, COLORREF colour);
    int (*UpdateDocViewerDialogs)(KV_HOSTSERVICES *self);
};
static_assert(sizeof(KV_HOSTSERVICES_TABLE) == 16 * sizeof(void *));

// Document objects: the library only adds and drops references (positions 1 and 2); the other
// positions are reached by their forwarding exports.
struct KV_HOSTDOCUMENT;
struct KV_HOSTDOCUMENT_TABLE {
    void *(*GetImageObj)(KV_HOSTDOCUMENT *self, QWidget *window);
    int (*AddRefObj)(KV_HOSTDOCUMENT *self, void *object);
    int (*ReleaseObj)(KV_HOSTDOCUMENT *self, void *object);
    intptr_t (*Others[34])(); // positions 3 to 36
};
static_assert(sizeof(KV_HOSTDOCUMENT_TABLE) == 37 * sizeof(void *));

// Tables whose callbacks arrive with the dialogs, selection and image-window work.
struct KV_HOSTDIALOGS_TABLE;
struct KV_HOSTSELHANDLER_TABLE;
struct KV_HOSTIMAGEWND_TABLE;

#define KV_HOST_INTERFACE(name)                                                                              \
    struct name {                                                                                            \
        const name##_TABLE *table;                                                                           \
        uint32_t version; /* low 16 bits 1, high 16 bits the callback count */                               \
    }
KV_HOST_INTERFACE(KV_HOSTAPP);
KV_HOST_INTERFACE(KV_HOSTDIALOGS);
KV_HOST_INTERFACE(KV_HOSTSELHANDLER);
KV_HOST_INTERFACE(KV_HOSTSTATUSBAR);
KV_HOST_INTERFACE(KV_HOSTIMAGEWND);
KV_HOST_INTERFACE(KV_HOSTDOCUMENT);
KV_HOST_INTERFACE(KV_HOSTERROROUT);
KV_HOST_INTERFACE(KV_HOSTWINMENU);
KV_HOST_INTERFACE(KV_HOSTSERVICES);
#undef KV_HOST_INTERFACE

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
KVAPI_API int VXErrorMessageBox(KV_SITE *site, QWidget *owner, const char *text, const char *caption,
                                const char *detail, uint32_t flags);

// Host forwarding.
KVAPI_API int VXGetHostName(KV_SITE *site, char *buffer, int size);
KVAPI_API void *VXGetInstance(KV_SITE *site);
KVAPI_API QWidget *VXGetMainWnd(KV_SITE *site);
KVAPI_API int VXGetProfileInt(KV_SITE *site, const char *section, const char *key, int fallback);
KVAPI_API int VXGetProfileString(KV_SITE *site, const char *section, const char *key, const char *fallback,
                                 char *buffer, int size);
KVAPI_API int VXWriteProfileInt(KV_SITE *site, const char *section, const char *key, int value);
KVAPI_API int VXWriteProfileString(KV_SITE *site, const char *section, const char *key, const char *text);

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
