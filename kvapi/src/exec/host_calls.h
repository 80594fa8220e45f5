#pragma once
// The host callbacks a run uses, typed. Every call answers null or 0 when the host lacks the
// interface or the callback.
#include <kvapi.h>

#include <kvwa/work_area.h>

namespace kvapi::exec {

// Document object work areas.
enum : int { kObjImage = 0, kObjImageBackup = 1, kObjMaskBackup = 5 };

// The host's document table; a null entry is a missing callback.
using DocumentCalls = KV_HOSTDOCUMENT_TABLE;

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
    const DocumentCalls &Calls() const { return *site_->document->table; }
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
// The table hands work areas out untyped.
inline KvWA2000::Ptr<KvWA2000::WA> AdoptWA(void *object) {
    return Adopt(static_cast<KvWA2000::WA *>(object));
}

} // namespace kvapi::exec
