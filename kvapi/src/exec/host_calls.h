#pragma once
// The host callbacks a run uses, typed. Every call answers null or 0 when the host lacks the
// interface or the callback.
#include <kvapi.h>

#include <kvwa/work_area.h>

#include <cstring>

namespace kvapi::exec {

// Document object work areas.
enum : int { kObjImage = 0, kObjImageBackup = 1, kObjMaskBackup = 5 };

// Positions 3 to 36 of the document table.
struct DocumentCalls {
    KvWA2000::WA *(*GetObjWA)(KV_HOSTDOCUMENT *, void *object, int which);
    KvWA2000::WA *(*GetObjSrcWA)(KV_HOSTDOCUMENT *, void *object, KvWA2000::WA **mask);
    int (*SetObjWA)(KV_HOSTDOCUMENT *, void *object, KvWA2000::WA *wa, int which);
    int (*SetObjSrcWA)(KV_HOSTDOCUMENT *, void *object, KvWA2000::WA *source, KvWA2000::WA *mask);
    int (*UpdateObjBackup)(KV_HOSTDOCUMENT *, void *object, const char *action);
    int (*UndoObj)(KV_HOSTDOCUMENT *, void *object);
    int (*RedoObj)(KV_HOSTDOCUMENT *, void *object);
    int (*InvalidateObjRect)(KV_HOSTDOCUMENT *, void *object, const RECT *rect, intptr_t value, int fast);
    intptr_t (*GetObjFileName)(KV_HOSTDOCUMENT *, void *object, intptr_t, intptr_t);
    intptr_t (*GetObjSaveOptions)(KV_HOSTDOCUMENT *, void *object);
    int (*SetObjDirtyFlag)(KV_HOSTDOCUMENT *, void *object, int flag);
    int (*IsFlattenedImage)(KV_HOSTDOCUMENT *, void *object);
    int (*ConvertDocToRGB)(KV_HOSTDOCUMENT *, void *object, intptr_t);
    int (*ConvertDocToGray)(KV_HOSTDOCUMENT *, void *object, intptr_t);
    int (*GetNumberOfLayers)(KV_HOSTDOCUMENT *, void *object);
    SIZE (*GetDocSize)(KV_HOSTDOCUMENT *, void *object);
    int (*SetDocSize)(KV_HOSTDOCUMENT *, void *object, int width, int height, int type);
    intptr_t (*DuplicateDocument)(KV_HOSTDOCUMENT *, void *object);
    intptr_t (*CloseDocument)(KV_HOSTDOCUMENT *, void *object);
    int (*GetActiveLayer)(KV_HOSTDOCUMENT *, void *object);
    int (*CanResizeLayer)(KV_HOSTDOCUMENT *, void *object, int layer);
    int (*ResizeLayerTo)(KV_HOSTDOCUMENT *, void *object, intptr_t, RECT rect);
    int (*GetLayerRect)(KV_HOSTDOCUMENT *, void *object, int layer, RECT *rect);
    POINT (*GetLayerOffset)(KV_HOSTDOCUMENT *, void *object, int layer);
    KvWA2000::WA *(*GetLayerImageWA)(KV_HOSTDOCUMENT *, void *object, int layer);
    KvWA2000::WA *(*GetLayerMaskWA)(KV_HOSTDOCUMENT *, void *object, int layer);
    int (*SetLayerOffset)(KV_HOSTDOCUMENT *, void *object, int layer, int x, int y);
    int (*SetLayerImageWA)(KV_HOSTDOCUMENT *, void *object, int layer, KvWA2000::WA *wa);
    int (*SetLayerMaskWA)(KV_HOSTDOCUMENT *, void *object, int layer, KvWA2000::WA *wa);
    int (*UpdateWindow)(KV_HOSTDOCUMENT *, void *object);
    intptr_t (*CreateNewLayer)(KV_HOSTDOCUMENT *, void *object, RECT rect, intptr_t, intptr_t, intptr_t);
    int (*GetLayerPSDFlags)(KV_HOSTDOCUMENT *, void *object, int layer, uint32_t *flags);
    intptr_t (*GetDocBackground)(KV_HOSTDOCUMENT *, void *object, intptr_t);
    intptr_t (*CropDocument)(KV_HOSTDOCUMENT *, void *object, intptr_t, intptr_t, intptr_t, intptr_t);
};
static_assert(sizeof(DocumentCalls) == sizeof(KV_HOSTDOCUMENT_TABLE::Others));

// The typed view of a host's document table, and back, for hosts that fill it.
inline DocumentCalls DocumentCallsOf(const KV_HOSTDOCUMENT_TABLE &table) {
    DocumentCalls calls;
    std::memcpy(&calls, table.Others, sizeof calls);
    return calls;
}
inline void StoreDocumentCalls(KV_HOSTDOCUMENT_TABLE &table, const DocumentCalls &calls) {
    std::memcpy(table.Others, &calls, sizeof calls);
}

// A document object held with one reference, released at the end.
class HostDocument {
public:
    HostDocument() = default;
    // object already carries a reference for this holder.
    HostDocument(KV_SITE *site, void *object) : site_(site), object_(object) {}
    HostDocument(HostDocument &&other) noexcept : site_(other.site_), object_(other.object_) {
        other.object_ = nullptr;
    }
    HostDocument &operator=(HostDocument &&other) noexcept;
    ~HostDocument();

    // The document of a window, or of parameter -21 style references (a reference is added).
    static HostDocument OfWindow(KV_SITE *site, QWidget *window);
    static HostDocument Share(KV_SITE *site, void *object);

    explicit operator bool() const { return object_ != nullptr; }
    void *Object() const { return object_; }
    // The document table's positions 3 to 36 (a null entry is a missing callback).
    DocumentCalls Calls() const { return DocumentCallsOf(*site_->document->table); }
    KV_HOSTDOCUMENT *Interface() const { return site_->document; }

    // Work areas come back with the reference the host added, as Ptr.
    KvWA2000::Ptr<KvWA2000::WA> ObjWA(int which) const;
    KvWA2000::Ptr<KvWA2000::WA> SourceWA(KvWA2000::Ptr<KvWA2000::WA> *mask) const;
    void SetObjWA(KvWA2000::WA *wa, int which) const;
    void SetSource(KvWA2000::WA *source, KvWA2000::WA *mask) const;
    bool UpdateBackup(const char *action) const;
    void Undo() const;

private:
    KV_SITE *site_ = nullptr;
    void *object_ = nullptr;
};

QWidget *MainWindow(KV_SITE *site);
QWidget *ActiveImageWindow(KV_SITE *site);
bool BackupCreatingAllowed(KV_SITE *site);

// Progress: a handle, or 0 when the host shows none.
int OpenProgress(KV_SITE *site, const char *text);
int ProgressAbort(KV_SITE *site, int handle, int position, int range);
void CloseProgress(KV_SITE *site, int handle);

// A work area a callee handed out with a reference, held by a Ptr.
template <typename T> KvWA2000::Ptr<T> Adopt(T *object) {
    KvWA2000::Ptr<T> held(object);
    if (object)
        object->Release();
    return held;
}

} // namespace kvapi::exec
