/*
 * Forwards calls to the host's function tables, testing that a callback is there before using it
 * and answering null, 0 or false otherwise. HostDocument ties a document object to one reference:
 * OfWindow and Share create a holder, and its destructor gives the reference back. The methods on
 * a holder reach the table through Calls without testing the site or document, so check that the
 * holder is not empty before using them.
 */
#include "host_calls.h"

using KvWA2000::Ptr;
using KvWA2000::WA;

namespace kvapi::exec {

// Gives up the reference held so far before taking over the other's. The self test matters:
// without it the object would be released and then lost.
HostDocument &HostDocument::operator=(HostDocument &&other) noexcept {
    if (this != &other) {
        this->~HostDocument();
        site_ = other.site_;
        object_ = other.object_;
        other.object_ = nullptr;
    }
    return *this;
}

HostDocument::~HostDocument() {
    // object_ is tested first because an empty holder may have a null site_.
    if (object_ && site_->document && site_->document->table->ReleaseObj)
        site_->document->table->ReleaseObj(site_->document, object_);
    object_ = nullptr;
}

HostDocument HostDocument::OfWindow(KV_SITE *site, QWidget *window) {
    KV_HOSTDOCUMENT *host = site->document;
    if (!window || !host || !host->table->GetImageObj)
        return {};
    // Takes over the reference that comes with the object; a null object gives an empty holder.
    return {site, host->table->GetImageObj(host, window)};
}

HostDocument HostDocument::Share(KV_SITE *site, void *object) {
    KV_HOSTDOCUMENT *host = site->document;
    if (!object || !host || !host->table->AddRefObj)
        return {};
    // The caller keeps its own reference, so one is added for the holder's destructor to release.
    host->table->AddRefObj(host, object);
    return {site, object};
}

Ptr<WA> HostDocument::ObjWA(int which) const {
    return Calls().GetObjWA ? AdoptWA(Calls().GetObjWA(Interface(), object_, which)) : nullptr;
}

Ptr<WA> HostDocument::SourceWA(Ptr<WA> *mask) const {
    void *maskSource = nullptr;
    Ptr<WA> source =
        Calls().GetObjSrcWA ? AdoptWA(Calls().GetObjSrcWA(Interface(), object_, &maskSource)) : nullptr;
    // The mask is adopted even when the caller does not ask for it, so that its reference is
    // dropped on return.
    Ptr<WA> heldMask = AdoptWA(maskSource);
    if (mask)
        *mask = heldMask;
    return source;
}

void HostDocument::SetObjWA(WA *wa, int which) const {
    if (Calls().SetObjWA)
        Calls().SetObjWA(Interface(), object_, wa, which);
}

void HostDocument::SetSource(WA *source, WA *mask) const {
    if (Calls().SetObjSrcWA)
        Calls().SetObjSrcWA(Interface(), object_, source, mask);
}

// False can mean a missing callback as well as a refusal by the host.
bool HostDocument::UpdateBackup(const char *action) const {
    return Calls().UpdateObjBackup && Calls().UpdateObjBackup(Interface(), object_, action) != 0;
}

void HostDocument::Undo() const {
    if (Calls().UndoObj)
        Calls().UndoObj(Interface(), object_);
}

QWidget *MainWindow(KV_SITE *site) {
    return site->app && site->app->table->GetMainWnd ? site->app->table->GetMainWnd(site->app) : nullptr;
}

QWidget *ActiveImageWindow(KV_SITE *site) {
    return site->app && site->app->table->GetActiveImageWnd ? site->app->table->GetActiveImageWnd(site->app)
                                                            : nullptr;
}

bool BackupCreatingAllowed(KV_SITE *site) {
    return site->app && site->app->table->IsBackupCreatingAllowed &&
           site->app->table->IsBackupCreatingAllowed(site->app) != 0;
}

int OpenProgress(KV_SITE *site, const char *text) {
    KV_HOSTSERVICES *host = site->services;
    return host && host->table->OpenProgressIndicator1 ? host->table->OpenProgressIndicator1(host, text) : 0;
}

int ProgressAbort(KV_SITE *site, int handle, int position, int range) {
    KV_HOSTSERVICES *host = site->services;
    return host && host->table->ProcessAbortProc
               ? host->table->ProcessAbortProc(host, handle, position, range)
               : 0;
}

void CloseProgress(KV_SITE *site, int handle) {
    KV_HOSTSERVICES *host = site->services;
    if (host && host->table->CloseProgressIndicator)
        host->table->CloseProgressIndicator(host, handle);
}

} // namespace kvapi::exec
