/*
 * Puts a fake host in front of a site's real one for as long as a RunHost lives. The constructor
 * saves the site's three interface pointers, fills its own callback tables and points the site at
 * them; the destructor puts the saved pointers back. Callbacks find their RunHost from the
 * interface pointer, or the fake document from the object pointer, then return or change its plain
 * fields, which a test can set up and inspect. Names, help, profile settings and colours are
 * passed on to the saved host.
 */
#include "run_host.h"

#include <QCoreApplication>
#include <QThread>

#include "../src/exec/host_calls.h"

namespace kvapi::testing {

using KvWA2000::WA;

namespace {

// The number goes in the high word and 1 in the low word: 13 gives 0x000D0001.
uint32_t Version(int callbacks) {
    return (static_cast<uint32_t>(callbacks) << 16) | 1;
}

// Adds a reference for the receiver, so the fake document's own stays intact when the receiver
// releases its one. An empty slot gives null.
WA *HandOut(const WaRef &wa) {
    if (wa)
        wa->AddRef();
    return wa.get();
}

} // namespace

// The functions are static to fit the C-style tables and keep no state of their own.
struct RunHostCallbacks {
    static RunHost &Of(KV_HOSTAPP *self) { return RunHost::HostOf(self); }
    static RunHost &Of(KV_HOSTSERVICES *self) { return RunHost::HostOf(self); }
    static FakeDocument &Doc(void *object) { return RunHost::DocumentOf(object); }

    // Application.
    static int GetHostName(KV_HOSTAPP *self, char *buffer, int size) {
        // The saved host must get its own interface pointer, not self, since its functions look up
        // their state from it.
        KV_HOSTAPP *previous = Of(self).previousApp_;
        return previous->table->GetHostName(previous, buffer, size);
    }
    // Help goes to the host underneath.
    static int GetCntHelpPath(KV_HOSTAPP *self, char *buffer, int size) {
        KV_HOSTAPP *previous = Of(self).previousApp_;
        // The saved host may lack this entry, and 0 is the answer then. Entries called without
        // such a test, like GetHostName and GetInstance, must be present.
        return previous->table->GetCntHelpPath ? previous->table->GetCntHelpPath(previous, buffer, size) : 0;
    }
    static int CallStandardHelp(KV_HOSTAPP *self, void *module, int stringId) {
        KV_HOSTAPP *previous = Of(self).previousApp_;
        return previous->table->CallStandardHelp
                   ? previous->table->CallStandardHelp(previous, module, stringId)
                   : 0;
    }
    static void *GetInstance(KV_HOSTAPP *self) {
        KV_HOSTAPP *previous = Of(self).previousApp_;
        return previous->table->GetInstance(previous);
    }
    static QWidget *GetMainWnd(KV_HOSTAPP *self) { return Of(self).mainWindow; }
    // Without a widget the address of a member stands in as a window handle. It is unique to this
    // host and good for comparing, but must not be used as a widget.
    static QWidget *WindowOf(RunHost &host) {
        return host.imageWidget ? host.imageWidget : reinterpret_cast<QWidget *>(&host.windowToken_);
    }
    static QWidget *GetActiveImageWnd(KV_HOSTAPP *self) {
        RunHost &host = Of(self);
        // Hiding the window affects just this query; GetImageObj and IsImageWnd still recognise
        // the handle.
        return host.windowShown ? WindowOf(host) : nullptr;
    }
    static int IsBackupCreatingAllowed(KV_HOSTAPP *self) { return Of(self).backupsAllowed ? 1 : 0; }

    // Services.
    static int OpenProgress(KV_HOSTSERVICES *self, const char *) {
        RunHost &host = Of(self);
        host.progressOpen = true;
        ++host.progressOpened;
        // A fixed handle. Closing and progress calls ignore the one they are given, so a single
        // indicator is modelled.
        return 7;
    }
    static int AbortProc(KV_HOSTSERVICES *self, intptr_t, intptr_t position, intptr_t range) {
        RunHost &host = Of(self);
        // The call is recorded before the test, so abortAtCall counts from one: with 3 the third
        // call and those after it answer 1. A value of 0 turns aborting off.
        host.progress.push_back({static_cast<int>(position), static_cast<int>(range)});
        return host.abortAtCall && static_cast<int>(host.progress.size()) >= host.abortAtCall ? 1 : 0;
    }
    static int CloseProgress(KV_HOSTSERVICES *self, intptr_t) {
        Of(self).progressOpen = false;
        return 1;
    }
    static int GetProfileInt(KV_HOSTSERVICES *self, const char *section, const char *key, int fallback) {
        KV_HOSTSERVICES *previous = Of(self).previousServices_;
        return previous->table->GetProfileInt(previous, section, key, fallback);
    }
    static int GetProfileString(KV_HOSTSERVICES *self, const char *section, const char *key,
                                const char *fallback, char *buffer, int size) {
        KV_HOSTSERVICES *previous = Of(self).previousServices_;
        return previous->table->GetProfileString(previous, section, key, fallback, buffer, size);
    }
    // Tools keep settings and read the colours through the host underneath.
    static int WriteProfileInt(KV_HOSTSERVICES *self, const char *section, const char *key, int value) {
        KV_HOSTSERVICES *previous = Of(self).previousServices_;
        return previous->table->WriteProfileInt
                   ? previous->table->WriteProfileInt(previous, section, key, value)
                   : 0;
    }
    static int GetBackgroundColor(KV_HOSTSERVICES *self, COLORREF *colour) {
        KV_HOSTSERVICES *previous = Of(self).previousServices_;
        return previous->table->GetBackgroundColor ? previous->table->GetBackgroundColor(previous, colour)
                                                   : 0;
    }
    static int SetBackgroundColor(KV_HOSTSERVICES *self, COLORREF colour) {
        KV_HOSTSERVICES *previous = Of(self).previousServices_;
        return previous->table->SetBackgroundColor ? previous->table->SetBackgroundColor(previous, colour)
                                                   : 0;
    }

    // Document.
    static void *GetImageObj(KV_HOSTDOCUMENT *self, QWidget *window) {
        RunHost &host = RunHost::HostOf(self);
        // The null test matters for callers that ask with no window. Only this host's own window
        // leads to the document.
        return window && window == WindowOf(host) ? host.DocumentObject() : nullptr;
    }
    // References to the document object are not counted; adding and releasing both just report
    // success.
    static int AddRefObj(KV_HOSTDOCUMENT *, void *) { return 1; }
    static int ReleaseObj(KV_HOSTDOCUMENT *, void *) { return 1; }
    // Returns the slot by reference so that reading and writing share one mapping: 1 is the image
    // backup, 5 the mask backup, and any other number the image.
    static WaRef &Slot(FakeDocument &d, int which) {
        return which == 1 ? d.imageBackup : which == 5 ? d.maskBackup : d.image;
    }
    static void *GetObjWA(KV_HOSTDOCUMENT *, void *object, int which) {
        return HandOut(Slot(Doc(object), which));
    }
    static void *GetObjSrcWA(KV_HOSTDOCUMENT *, void *object, void **mask) {
        // The mask is optional. When asked for, it carries a reference of its own that the caller
        // must release as well.
        if (mask)
            *mask = HandOut(Doc(object).maskSource);
        return HandOut(Doc(object).source);
    }
    static int SetObjWA(KV_HOSTDOCUMENT *, void *object, void *wa, int which) {
        Slot(Doc(object), which) = static_cast<WA *>(wa);
        return 1;
    }
    static int SetObjSrcWA(KV_HOSTDOCUMENT *, void *object, void *source, void *mask) {
        Doc(object).source = static_cast<WA *>(source);
        Doc(object).maskSource = static_cast<WA *>(mask);
        return 1;
    }
    static int UpdateObjBackup(KV_HOSTDOCUMENT *, void *object, const char *) {
        FakeDocument &d = Doc(object);
        // A test can force the failure; a document without an image fails too. In both cases the
        // old backup stays.
        if (d.backupFails || !d.image)
            return 0;
        // The old backup is let go before the copy is made, so the two are not held at the same
        // time. If copying throws, the backup is empty and the counter unchanged.
        d.imageBackup = nullptr;
        WaRef copy(new WA(*d.image, false));
        d.imageBackup = copy;
        ++d.backups;
        return 1;
    }
    static int UndoObj(KV_HOSTDOCUMENT *, void *object) {
        // Only counts the request; the image is not restored from the backup.
        ++Doc(object).undos;
        return 1;
    }
    static int GetNumberOfLayers(KV_HOSTDOCUMENT *, void *object) {
        return static_cast<int>(Doc(object).layers.size());
    }
    static SIZE GetDocSize(KV_HOSTDOCUMENT *, void *object) { return Doc(object).size; }
    static int SetDocSize(KV_HOSTDOCUMENT *, void *object, int width, int height, int type) {
        Doc(object).size = {width, height};
        // The type is stored beside the size and has no effect on the layers or images.
        Doc(object).sizeType = type;
        return 1;
    }
    static int GetActiveLayer(KV_HOSTDOCUMENT *, void *object) {
        const FakeDocument &d = Doc(object);
        // An index past the last layer gives -1, so a document without layers has no active one,
        // even with the index at 0.
        return d.activeLayer < static_cast<int>(d.layers.size()) ? d.activeLayer : -1;
    }
    // The layer index is checked by at(), which throws std::out_of_range for a bad one, here and
    // in the other layer functions. The rectangle pointer is written without a test and must not
    // be null.
    static int GetLayerRect(KV_HOSTDOCUMENT *, void *object, int layer, RECT *rect) {
        *rect = Doc(object).layers.at(layer).rect;
        return 1;
    }
    static POINT GetLayerOffset(KV_HOSTDOCUMENT *, void *object, int layer) {
        return Doc(object).layers.at(layer).offset;
    }
    static void *GetLayerImageWA(KV_HOSTDOCUMENT *, void *object, int layer) {
        // Like the other image getters, this passes a new reference to the caller.
        return HandOut(Doc(object).layers.at(layer).image);
    }
    static void *GetLayerMaskWA(KV_HOSTDOCUMENT *, void *object, int layer) {
        return HandOut(Doc(object).layers.at(layer).mask);
    }
    static int SetLayerOffset(KV_HOSTDOCUMENT *, void *object, int layer, intptr_t x, intptr_t y) {
        // The offsets are narrowed to LONG, so values beyond its range do not survive.
        Doc(object).layers.at(layer).offset = {static_cast<LONG>(x), static_cast<LONG>(y)};
        return 1;
    }
    static int SetLayerImageWA(KV_HOSTDOCUMENT *, void *object, int layer, void *wa) {
        Doc(object).layers.at(layer).image = static_cast<WA *>(wa);
        return 1;
    }
    static int SetLayerMaskWA(KV_HOSTDOCUMENT *, void *object, int layer, void *wa) {
        Doc(object).layers.at(layer).mask = static_cast<WA *>(wa);
        return 1;
    }
    static int InvalidateObjRect(KV_HOSTDOCUMENT *, void *object, const RECT *rect, intptr_t, int) {
        FakeDocument &d = Doc(object);
        // Counts calls from worker threads, so a test can tell where redraws came from. It needs a
        // running QCoreApplication to compare with.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++d.invalidatedOffMainThread;
        // A null rectangle is recorded as an all-zero one, so the list keeps one entry per call.
        d.invalidated.push_back(rect ? *rect : RECT{});
        return 1;
    }
    static int SetObjDirtyFlag(KV_HOSTDOCUMENT *, void *object, int flag) {
        Doc(object).dirtyFlag = flag;
        return 1;
    }
    // A document with no layers counts as flattened, just like one with a single layer.
    static int IsFlattenedImage(KV_HOSTDOCUMENT *, void *object) { return Doc(object).layers.size() <= 1; }
    // Takes the application interface, unlike its neighbours, and therefore belongs in the
    // application table.
    static int IsImageWnd(KV_HOSTAPP *self, QWidget *window) {
        return window && window == WindowOf(Of(self));
    }
    static intptr_t UpdateWindow(KV_HOSTDOCUMENT *, void *object) {
        // Nothing is painted; the call is only counted.
        ++Doc(object).windowUpdates;
        return 1;
    }
    // The flags pointer must not be null, as the value is written without a test.
    static int GetLayerPSDFlags(KV_HOSTDOCUMENT *, void *object, int layer, int32_t *flags) {
        *flags = static_cast<int32_t>(Doc(object).layers.at(layer).flags);
        return 1;
    }
};

// The saved pointers are taken in the initialiser list, before the body replaces them in the site.
RunHost::RunHost(KV_SITE *site)
    : site_(site), previousApp_(site->app), previousServices_(site->services),
      previousDocument_(site->document) {
    using C = RunHostCallbacks;
    // The tables are filled completely before the site sees them, so no call can come in through a
    // half-filled one.
    appTable_.GetHostName = &C::GetHostName;
    appTable_.GetInstance = &C::GetInstance;
    appTable_.GetCntHelpPath = &C::GetCntHelpPath;
    appTable_.CallStandardHelp = &C::CallStandardHelp;
    appTable_.GetMainWnd = &C::GetMainWnd;
    appTable_.GetActiveImageWnd = &C::GetActiveImageWnd;
    appTable_.IsBackupCreatingAllowed = &C::IsBackupCreatingAllowed;
    appTable_.IsImageWnd = &C::IsImageWnd;
    documentTable_.InvalidateObjRect = &C::InvalidateObjRect;
    documentTable_.SetObjDirtyFlag = &C::SetObjDirtyFlag;
    documentTable_.IsFlattenedImage = &C::IsFlattenedImage;
    servicesTable_.OpenProgressIndicator1 = &C::OpenProgress;
    servicesTable_.ProcessAbortProc = &C::AbortProc;
    servicesTable_.CloseProgressIndicator = &C::CloseProgress;
    servicesTable_.GetProfileInt = &C::GetProfileInt;
    servicesTable_.GetProfileString = &C::GetProfileString;
    servicesTable_.WriteProfileInt = &C::WriteProfileInt;
    servicesTable_.GetBackgroundColor = &C::GetBackgroundColor;
    servicesTable_.SetBackgroundColor = &C::SetBackgroundColor;
    documentTable_.GetImageObj = &C::GetImageObj;
    documentTable_.AddRefObj = &C::AddRefObj;
    documentTable_.ReleaseObj = &C::ReleaseObj;
    documentTable_.GetObjWA = &C::GetObjWA;
    documentTable_.GetObjSrcWA = &C::GetObjSrcWA;
    documentTable_.SetObjWA = &C::SetObjWA;
    documentTable_.SetObjSrcWA = &C::SetObjSrcWA;
    documentTable_.UpdateObjBackup = &C::UpdateObjBackup;
    documentTable_.UndoObj = &C::UndoObj;
    documentTable_.GetNumberOfLayers = &C::GetNumberOfLayers;
    documentTable_.GetDocSize = &C::GetDocSize;
    documentTable_.SetDocSize = &C::SetDocSize;
    documentTable_.GetActiveLayer = &C::GetActiveLayer;
    documentTable_.GetLayerRect = &C::GetLayerRect;
    documentTable_.GetLayerOffset = &C::GetLayerOffset;
    documentTable_.GetLayerImageWA = &C::GetLayerImageWA;
    documentTable_.GetLayerMaskWA = &C::GetLayerMaskWA;
    documentTable_.SetLayerOffset = &C::SetLayerOffset;
    documentTable_.SetLayerImageWA = &C::SetLayerImageWA;
    documentTable_.SetLayerMaskWA = &C::SetLayerMaskWA;
    documentTable_.UpdateWindow = &C::UpdateWindow;
    documentTable_.GetLayerPSDFlags = &C::GetLayerPSDFlags;
    // Each interface is stored together with this, which links the interface pointer a callback
    // receives to its host.
    app_ = {{&appTable_, Version(13)}, this};
    services_ = {{&servicesTable_, Version(16)}, this};
    document_ = {{&documentTable_, Version(37)}, this};
    // The site now holds addresses of members, so this object must stay where it is until it is
    // destroyed.
    site->app = &app_.iface;
    site->services = &services_.iface;
    site->document = &document_.iface;
}

// The saved pointers go back without a look at what the site holds now. Hosts stacked on one site
// must therefore be destroyed in reverse order, and the site must outlive them.
RunHost::~RunHost() {
    site_->app = previousApp_;
    site_->services = previousServices_;
    site_->document = previousDocument_;
}

} // namespace kvapi::testing
