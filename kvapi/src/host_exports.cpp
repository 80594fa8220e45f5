// Exports that forward to one host callback with their arguments unchanged, and the few that
// compose host callbacks.
#include <kvapi.h>
#include <platform/module/module.h>
#include <wahelpers/wa_helpers.h>

#include <cstdarg>

namespace {

// Picks the field out of the parenthesised pair: with X as (iface, field), site->KV_SITE_FIELD X
// becomes site->field.
#define KV_SITE_FIELD(iface, field) field
// Each generated export finds its interface in the site and calls the table slot of the same name,
// passing the interface as first argument where the caller passed the site.
#define KV_DEFINE_FORWARD(X, name, result, params, args)                                                     \
    KVAPI_API result VX##name KV_WITH(KV_SITE *site, params) {                                               \
        auto *iface = site->KV_SITE_FIELD X;                                                                 \
        return iface->table->name KV_WITH(iface, args);                                                      \
    }
// Adapts one interface entry to its slot list. The pair travels as a single macro argument, and
// count is not used here.
#define KV_DEFINE_FORWARDS(iface, field, slots, count) slots(KV_DEFINE_FORWARD, KV_NO_EXPORT, (iface, field))

// An operation on the window's document object, which is released afterwards; 0 without one.
template <typename Operation> int WithDocument(KV_SITE *site, QWidget *window, Operation operation) {
    void *object = VXGetImageObj(site, window);
    if (!object)
        return 0;
    operation(object);
    // The result is that of the release, not of the operation; callers that need the operation's
    // own result go through OnDocument.
    return VXReleaseObj(site, object);
}

template <typename Operation> auto OnDocument(KV_SITE *site, QWidget *window, Operation operation) {
    // The call inside decltype is never executed, it only supplies the type. Value initialisation
    // makes the answer 0 or null when the window has no document.
    decltype(operation(nullptr)) answer{};
    WithDocument(site, window, [&](void *object) { answer = operation(object); });
    return answer;
}

} // namespace

extern "C" {

KV_HOST_INTERFACES(KV_DEFINE_FORWARDS)

KVAPI_API QWidget *VXCreateNewImage(KV_SITE *site, void *workArea) {
    return VXCreateNewImageExEx(site, workArea, 0, 0, 1, 0);
}

KVAPI_API QWidget *VXCreateNewImageEx(KV_SITE *site, void *workArea, intptr_t a, intptr_t b, intptr_t c) {
    return VXCreateNewImageExEx(site, workArea, a, b, c, 0);
}

KVAPI_API int VXResetObjSource(KV_SITE *site, void *object) {
    return VXSetObjSrcWA(site, object, nullptr, nullptr);
}

KVAPI_API int VXOpenProgressIndicator(KV_SITE *site, void *module, int stringId) {
    char text[128] = {};
    // Only the low 16 bits select the string, so 0x10005 loads string 5. The buffer starts zeroed
    // and is therefore an empty string if nothing is written to it.
    platform::LoadString(module, stringId & 0xffff, text, sizeof text);
    return VXOpenProgressIndicator1(site, text);
}

KVAPI_API int VXSetPreview(KV_SITE *, ...) {
    // Accepts any arguments, does nothing with them and reports 1.
    return 1;
}

KVAPI_API void VXDeletePreview(KV_SITE *, ...) {}

KVAPI_API void *VXGetImageWA(KV_SITE *site, QWidget *window, int which) {
    return OnDocument(site, window, [&](void *object) { return VXGetObjWA(site, object, which); });
}

KVAPI_API int VXUndo(KV_SITE *site, QWidget *window) {
    return OnDocument(site, window, [&](void *object) { return VXUndoObj(site, object); });
}

KVAPI_API int VXRedo(KV_SITE *site, QWidget *window) {
    return OnDocument(site, window, [&](void *object) { return VXRedoObj(site, object); });
}

KVAPI_API int VXUpdateBackup(KV_SITE *site, QWidget *window, const char *action) {
    return OnDocument(site, window, [&](void *object) { return VXUpdateObjBackup(site, object, action); });
}

KVAPI_API int VXSetImageDirtyFlag(KV_SITE *site, QWidget *window, int flag) {
    // The setter's result is dropped, so the caller sees the release's answer, or 0 without a
    // document.
    return WithDocument(site, window, [&](void *object) { VXSetObjDirtyFlag(site, object, flag); });
}

KVAPI_API int VXSetImageWA(KV_SITE *site, QWidget *window, void *workArea, int which) {
    return WithDocument(site, window, [&](void *object) { VXSetObjWA(site, object, workArea, which); });
}

KVAPI_API int VXGetImageRect(KV_SITE *site, QWidget *window, RECT *rect) {
    if (!rect || !VXIsImageWnd(site, window))
        return 0;
    // The work area is still in use after VXGetImageWA has released its document. WARelease below
    // gives it back whether or not its information could be read.
    auto *workArea = static_cast<KvWA2000::ReadWriteWA *>(VXGetImageWA(site, window, 0));
    if (!workArea)
        return 0;
    WAINFO info{};
    const bool known = WAGetInfo(workArea, &info) != 0;
    // The rectangle is written only on success: a 640 by 480 work area gives {0, 0, 640, 480}, and
    // on failure the caller's values stay as they were.
    if (known)
        *rect = RECT{0, 0, info.width, info.height};
    WARelease(workArea);
    return known ? 1 : 0;
}
}
