/*
 * Stands in for a paint program's host while selection tools are tested, so a test can drive the
 * library and then inspect what it asked for. The constructor swaps five interfaces on the site
 * for its own and the destructor puts the old ones back, so hosts stacked on one site have to be
 * destroyed in reverse order. Library calls come in through the tables, find their SelectionHost
 * and are recorded, answered from its fields or forwarded to the previous services. The other way
 * round, the window passes Qt events to the library's hooks, and EndShape calls back into a
 * recorded handler.
 */
#include "selection_host.h"

#include <kvblit/drawcontext.h>
#include <platform/win32/events.h>

#include <QCoreApplication>
#include <QEvent>

#include <cstring>

namespace kvapi::testing {

namespace {

// Packs the callback count into the high word and 1 into the low word: Version(30) gives
// 0x001E0001.
uint32_t Version(int callbacks) {
    return (static_cast<uint32_t>(callbacks) << 16) | 1;
}

constexpr uint32_t kMouseHookClass = 4;
constexpr uint32_t kKeyHookClass = 1;
constexpr int kHostWindowSide = 200;

} // namespace

// The functions are static because the tables hold plain function pointers. Each gets back to its
// host from self, which works only while iface is the first member of Bound. A handler argument
// must be a pointer that CreateSelHandler returned and that has not been deleted, as H casts it
// straight to RecordedHandler.
struct SelectionHostCallbacks {
    static SelectionHost &Of(KV_HOSTSELHANDLER *self) { return SelectionHost::HostOf(self); }
    static SelectionHost &Of(KV_HOSTIMAGEWND *self) { return SelectionHost::HostOf(self); }
    static SelectionHost &Of(KV_HOSTDIALOGS *self) { return SelectionHost::HostOf(self); }
    static SelectionHost &Of(KV_HOSTSTATUSBAR *self) { return SelectionHost::HostOf(self); }
    static SelectionHost &Of(KV_HOSTSERVICES *self) { return SelectionHost::HostOf(self); }
    static RecordedHandler &H(void *handler) { return *static_cast<RecordedHandler *>(handler); }

    // Selection handlers.
    static void *CreateSelHandler(KV_HOSTSELHANDLER *self, const KV_SELHANDLERREC *record) {
        // The record is copied, so the host does not depend on the caller's one later. Each
        // handler has its own allocation because its address is the handle given to the library:
        // when handlers_ grows, the unique_ptrs move but the handlers stay where they are.
        auto handler = std::make_unique<RecordedHandler>();
        handler->record = *record;
        Of(self).handlers_.push_back(std::move(handler));
        return Of(self).handlers_.back().get();
    }
    // Appends the name to this handler's own list, which keeps the order of calls per handler, and
    // supplies the 1 that the callers return. Arguments that a caller has not stored in a field
    // first are dropped.
    static intptr_t Record(void *handler, const char *call) {
        H(handler).calls.emplace_back(call);
        return 1;
    }
    static intptr_t SetStatusBarSources(KV_HOSTSELHANDLER *, void *h, intptr_t, intptr_t) {
        return Record(h, "SetStatusBarSources");
    }
    static intptr_t SetSelHandlerWnd(KV_HOSTSELHANDLER *, void *h, QWidget *window) {
        H(h).window = window;
        return Record(h, "SetSelHandlerWnd");
    }
    static intptr_t SetSelHandlerFrg(KV_HOSTSELHANDLER *, void *h, void *fragment, intptr_t) {
        H(h).fragment = fragment;
        return Record(h, "SetSelHandlerFrg");
    }
    static intptr_t SetDefFrgType(KV_HOSTSELHANDLER *, void *h, intptr_t type) {
        H(h).defaultType = type;
        return Record(h, "SetDefFrgType");
    }
    static intptr_t SetDefFrgInversion(KV_HOSTSELHANDLER *, void *h, intptr_t inversion) {
        H(h).defaultInversion = inversion;
        return Record(h, "SetDefFrgInversion");
    }
    static intptr_t SetAspect(KV_HOSTSELHANDLER *, void *h, intptr_t, intptr_t) {
        return Record(h, "SetAspect");
    }
    static intptr_t SetDefLineFrgData(KV_HOSTSELHANDLER *, void *h, intptr_t, intptr_t, intptr_t) {
        return Record(h, "SetDefLineFrgData");
    }
    static intptr_t BeginSelectFrg(KV_HOSTSELHANDLER *, void *h, intptr_t, intptr_t) {
        H(h).selecting = true;
        return Record(h, "BeginSelectFrg");
    }
    static intptr_t EndSelectFrg(KV_HOSTSELHANDLER *, void *h) {
        H(h).selecting = false;
        return Record(h, "EndSelectFrg");
    }
    static intptr_t DeleteSelHandler(KV_HOSTSELHANDLER *self, void *h) {
        RecordedHandler &handler = H(h);
        // The callback runs while the handler still exists, since it is passed the handler's
        // address. Only then does the erase destroy it, which also takes its recorded calls away,
        // so a test has to read those before the deletion.
        handler.record.d(h, 0, handler.record.block);
        auto &all = Of(self).handlers_;
        std::erase_if(all, [h](const auto &kept) { return kept.get() == h; });
        return 1;
    }
    static intptr_t InitAutoScroll(KV_HOSTSELHANDLER *self, void *) {
        // Counted on the host and not in the handler, so the number survives the handler's
        // deletion.
        ++Of(self).autoScrolls;
        return 1;
    }
    static intptr_t TerminateAutoScroll(KV_HOSTSELHANDLER *) { return 1; }
    static intptr_t DNotMoveFrg(KV_HOSTSELHANDLER *, void *h, intptr_t value) {
        // A null handler is accepted here and in HideSelectionEdges; nothing is stored then and
        // the answer is still 1. Neither call is added to the handler's list of calls.
        if (h)
            H(h).notMoving = value;
        return 1;
    }
    static intptr_t HideSelectionEdges(KV_HOSTSELHANDLER *, void *h, intptr_t hide) {
        if (h)
            H(h).edgesHidden = hide;
        return 1;
    }

    // The image window.
    static KV_DRAWCONTEXT *GetImageDrawContext(KV_HOSTIMAGEWND *self, QWidget *window) {
        SelectionHost &host = Of(self);
        // Only the host's own window has a context. The host keeps ownership and deletes the
        // context in its destructor, so the pointer must not be used after that.
        return window == host.window_.get() ? host.context_ : nullptr;
    }
    static intptr_t GetImageFragPaintStruct(KV_HOSTIMAGEWND *self, QWidget *window, intptr_t) {
        SelectionHost &host = Of(self);
        // Hands out the address of the public paint array as an integer, so what the library
        // writes there is visible to the test at once. Another window gets 0.
        return window == host.window_.get() ? reinterpret_cast<intptr_t>(host.paint.data()) : 0;
    }
    static void *GetImageFrg(KV_HOSTIMAGEWND *self, QWidget *window, intptr_t, intptr_t) {
        SelectionHost &host = Of(self);
        if (window != host.window_.get() || !host.selection_)
            return nullptr;
        // The caller receives a share of its own on top of the host's, so a later change of
        // selection does not take the fragment away from it. The caller has to drop that share.
        ShareFragment(host.selection_);
        return host.selection_;
    }
    static intptr_t SetImageFrg(KV_HOSTIMAGEWND *self, void *fragment, QWidget *, intptr_t mode, intptr_t) {
        SelectionHost &host = Of(self);
        // The mode is only logged; the fragment replaces the selection whatever the mode or the
        // window. SetSelection takes a share for the host and leaves the caller's alone, and a
        // null fragment clears the selection.
        host.setModes.push_back(int(mode));
        host.SetSelection(static_cast<FRAGMENT>(fragment));
        return 1;
    }
    static intptr_t FreeImageFrg(KV_HOSTIMAGEWND *self, QWidget *, intptr_t mode, intptr_t) {
        SelectionHost &host = Of(self);
        host.freedModes.push_back(int(mode));
        // Only mode 0 drops the selection. Other modes are logged and leave it in place.
        if (mode == 0)
            host.SetSelection(nullptr);
        return 1;
    }
    static POINT GetImageOrg(KV_HOSTIMAGEWND *self, QWidget *) { return Of(self).imageOrigin; }
    static intptr_t ProcessImageFrg(KV_HOSTIMAGEWND *self, QWidget *, intptr_t fragment, intptr_t) {
        // Hands the same fragment back with one more share, so the result can be released
        // separately from the argument. A null fragment is counted too and comes back as 0.
        ++Of(self).processed;
        if (fragment)
            ShareFragment(reinterpret_cast<FRAGMENT>(fragment));
        return fragment;
    }

    // Style dialogs.
    static intptr_t LoadStyleData(KV_HOSTDIALOGS *self, intptr_t kind, intptr_t record, intptr_t) {
        // The length copied is that of the stored record, so a test that fills styles itself must
        // not store more bytes than the caller's record holds. For a kind not in the store the
        // caller's record stays as it was, and the answer is 1 all the same.
        const auto found = Of(self).styles.find(kind);
        if (found != Of(self).styles.end())
            std::memcpy(reinterpret_cast<void *>(record), found->second.data(), found->second.size());
        return 1;
    }
    static intptr_t SaveStyleData(KV_HOSTDIALOGS *self, intptr_t kind, intptr_t record, intptr_t) {
        // Record sizes in bytes, indexed by kind, so kind must be 0 to 5. Saving kind 2, for
        // example, copies 44 bytes and replaces what was stored for it before.
        static constexpr size_t kSizes[] = {60, 16, 44, 16, 4, 12};
        const auto *bytes = reinterpret_cast<const uint8_t *>(record);
        Of(self).styles[kind].assign(bytes, bytes + kSizes[kind]);
        ++Of(self).styleSaves;
        return 1;
    }
    static intptr_t OpenStyleManagerDlg(KV_HOSTDIALOGS *) { return 1; }
    static intptr_t IsStyleMngDlgOpen(KV_HOSTDIALOGS *self) { return Of(self).styleManagerOpen ? 1 : 0; }
    static intptr_t ShowStyleManagerDlg(KV_HOSTDIALOGS *self, intptr_t page) {
        // Together with CloseStyleManagerDlg this drives the flag that IsStyleMngDlgOpen reports;
        // OpenStyleManagerDlg leaves it alone.
        Of(self).shownPages.push_back(page);
        Of(self).styleManagerOpen = true;
        return 1;
    }
    static intptr_t CloseStyleManagerDlg(KV_HOSTDIALOGS *self) {
        Of(self).styleManagerOpen = false;
        return 1;
    }
    static intptr_t BindStyleDlg(KV_HOSTDIALOGS *, intptr_t, intptr_t, intptr_t, intptr_t) { return 1; }
    static QWidget *GetStyleMasterWnd(KV_HOSTDIALOGS *, intptr_t) { return nullptr; }
    static intptr_t SetStyleOwnerTool(KV_HOSTDIALOGS *, intptr_t, intptr_t) { return 1; }

    // Status bar.
    static int RegisterSBSource(KV_HOSTSTATUSBAR *self, intptr_t, intptr_t, int) {
        // Identifiers count up from 1. Unregistering does not lower the counter, so an identifier
        // is not handed out twice.
        return ++Of(self).statusSources;
    }
    static int UnregisterSBSource(KV_HOSTSTATUSBAR *, int) { return 1; }

    // Services: the tablet and the select bar here, the rest from the run host.
    static int TabletGetPressure(KV_HOSTSERVICES *self, intptr_t pressure, intptr_t range) {
        *reinterpret_cast<int32_t *>(pressure) = Of(self).pressure;
        *reinterpret_cast<int32_t *>(range) = Of(self).pressureRange;
        return 1;
    }
    static int UpdateSelectBar(KV_HOSTSERVICES *self) {
        ++Of(self).selectBarUpdates;
        return 1;
    }
    static int WriteProfileInt(KV_HOSTSERVICES *self, const char *, const char *key, int value) {
        // The write goes into the list without its section and is not passed on, so GetProfileInt
        // below, which asks the previous services, is not answered from it.
        Of(self).profileWrites.emplace_back(key, value);
        return 1;
    }
    static int OpenProgress(KV_HOSTSERVICES *self, const char *text) {
        // The previous interface is passed as self, not this one: its callbacks may look for their
        // own host beside the pointer they are given. The three forwards below follow the same
        // rule.
        KV_HOSTSERVICES *previous = Of(self).previousServices_;
        return previous->table->OpenProgressIndicator1(previous, text);
    }
    static int AbortProc(KV_HOSTSERVICES *self, intptr_t value, intptr_t position, intptr_t range) {
        KV_HOSTSERVICES *previous = Of(self).previousServices_;
        return previous->table->ProcessAbortProc(previous, value, position, range);
    }
    static int CloseProgress(KV_HOSTSERVICES *self, intptr_t value) {
        KV_HOSTSERVICES *previous = Of(self).previousServices_;
        return previous->table->CloseProgressIndicator(previous, value);
    }
    static int GetProfileInt(KV_HOSTSERVICES *self, const char *section, const char *key, int fallback) {
        KV_HOSTSERVICES *previous = Of(self).previousServices_;
        return previous->table->GetProfileInt(previous, section, key, fallback);
    }
};

HookedImageWindow::HookedImageWindow(SelectionHost &host) : host_(host) {
    // Without tracking, Qt delivers move events only while a button is down, and the hooks would
    // miss plain hovering.
    setMouseTracking(true);
    resize(kHostWindowSide, kHostWindowSide);
}

HookedImageWindow::~HookedImageWindow() {
    // Sent from this destructor's body because the QWidget part is still intact here. It needs
    // host_ and its site alive, so the window has to go before the host's other parts.
    Notify(WM_DESTROY, 0, 0);
}

bool HookedImageWindow::Offer(const KV_MSG &message, uint32_t hookClass) {
    // Starts at 0, so lastAnswer reads 0 when no hook writes an answer. Each offer overwrites both
    // results of the one before.
    uint32_t answer = 0;
    lastTaken = VXIsSomethingInterest(host_.Site(), &message, hookClass, &answer) != 0;
    lastAnswer = answer;
    return lastTaken;
}

bool HookedImageWindow::Notify(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Offer(KV_MSG{this, message, wParam, lParam, 0, {}}, kMouseHookClass);
}

bool HookedImageWindow::event(QEvent *event) {
    // An event with no Win32 counterpart goes straight to QWidget and leaves lastTaken and
    // lastAnswer untouched.
    const auto record = platform::win32::TranslateEvent(*event);
    if (!record)
        return QWidget::event(event);
    // Lives until the function returns, so it spans the cursor offer as well as the event's own
    // offer.
    const platform::win32::DispatchedModifiers modifiers(*event);
    const KV_MSG message{this, record->message, record->wParam, record->lParam, record->time, record->pt};
    if (record->message == WM_KEYDOWN || record->message == WM_KEYUP)
        return Offer(message, kKeyHookClass) || QWidget::event(event);
    if (record->message == WM_MOUSEMOVE) {
        // Qt has no cursor query: the window offers one before each move.
        const KV_MSG cursor{
            this,         WM_SETCURSOR, 0, static_cast<intptr_t>(HTCLIENT | (WM_MOUSEMOVE << 16)),
            record->time, record->pt};
        // The result is ignored: the move is offered next whether or not the cursor offer was
        // taken, and its answer replaces this one. The lParam above is 0x02000001, the hit code 1
        // in the low word and WM_MOUSEMOVE, 0x200, in the high word.
        Offer(cursor, kMouseHookClass);
    }
    // An event that a hook takes does not reach QWidget, and Qt is told that it was handled.
    return Offer(message, kMouseHookClass) || QWidget::event(event);
}

// The previous interfaces are saved before any is replaced. The RunHost should already be
// installed on the site, because the progress calls are forwarded to whatever services are found
// here.
SelectionHost::SelectionHost(KV_SITE *site, RunHost &run, int scale)
    : site_(site), run_(run), previousSel_(site->selHandler), previousImage_(site->imageWnd),
      previousDialogs_(site->dialogs), previousStatus_(site->statusBar), previousServices_(site->services) {
    using C = SelectionHostCallbacks;
    selTable_.CreateSelHandler = &C::CreateSelHandler;
    selTable_.SetStatusBarSources = &C::SetStatusBarSources;
    selTable_.SetSelHandlerWnd = &C::SetSelHandlerWnd;
    selTable_.SetSelHandlerFrg = &C::SetSelHandlerFrg;
    selTable_.SetDefFrgType = &C::SetDefFrgType;
    selTable_.SetDefFrgInversion = &C::SetDefFrgInversion;
    selTable_.SetAspect = &C::SetAspect;
    selTable_.SetDefLineFrgData = &C::SetDefLineFrgData;
    selTable_.BeginSelectFrg = &C::BeginSelectFrg;
    selTable_.EndSelectFrg = &C::EndSelectFrg;
    selTable_.DeleteSelHandler = &C::DeleteSelHandler;
    selTable_.InitAutoScroll = &C::InitAutoScroll;
    selTable_.TerminateAutoScroll = &C::TerminateAutoScroll;
    selTable_.DNotMoveFrg = &C::DNotMoveFrg;
    selTable_.HideSelectionEdges = &C::HideSelectionEdges;
    imageTable_.GetImageDrawContext = &C::GetImageDrawContext;
    imageTable_.GetImageFragPaintStruct = &C::GetImageFragPaintStruct;
    imageTable_.GetImageFrg = &C::GetImageFrg;
    imageTable_.SetImageFrg = &C::SetImageFrg;
    imageTable_.FreeImageFrg = &C::FreeImageFrg;
    imageTable_.GetImageOrg = &C::GetImageOrg;
    imageTable_.ProcessImageFrg = &C::ProcessImageFrg;
    dialogsTable_.LoadStyleData = &C::LoadStyleData;
    dialogsTable_.SaveStyleData = &C::SaveStyleData;
    dialogsTable_.OpenStyleManagerDlg = &C::OpenStyleManagerDlg;
    dialogsTable_.IsStyleMngDlgOpen = &C::IsStyleMngDlgOpen;
    dialogsTable_.ShowStyleManagerDlg = &C::ShowStyleManagerDlg;
    dialogsTable_.CloseStyleManagerDlg = &C::CloseStyleManagerDlg;
    dialogsTable_.BindStyleDlg = &C::BindStyleDlg;
    dialogsTable_.GetStyleMasterWnd = &C::GetStyleMasterWnd;
    dialogsTable_.SetStyleOwnerTool = &C::SetStyleOwnerTool;
    statusTable_.RegisterSBSource = &C::RegisterSBSource;
    statusTable_.UnregisterSBSource = &C::UnregisterSBSource;
    // This table starts zeroed and replaces the previous one as a whole, so a service needed by a
    // test has to be set here, if only as a forward.
    servicesTable_.Tablet_GetPressure = &C::TabletGetPressure;
    servicesTable_.UpdateSelectBar = &C::UpdateSelectBar;
    servicesTable_.WriteProfileInt = &C::WriteProfileInt;
    servicesTable_.OpenProgressIndicator1 = &C::OpenProgress;
    servicesTable_.ProcessAbortProc = &C::AbortProc;
    servicesTable_.CloseProgressIndicator = &C::CloseProgress;
    servicesTable_.GetProfileInt = &C::GetProfileInt;
    sel_ = {{&selTable_, Version(30)}, this};
    image_ = {{&imageTable_, Version(17)}, this};
    dialogs_ = {{&dialogsTable_, Version(27)}, this};
    status_ = {{&statusTable_, Version(5)}, this};
    services_ = {{&servicesTable_, Version(16)}, this};
    site->selHandler = &sel_.iface;
    site->imageWnd = &image_.iface;
    site->dialogs = &dialogs_.iface;
    site->statusBar = &status_.iface;
    site->services = &services_.iface;

    // Made after the interfaces are on the site, so whatever its hooks call back into is already
    // this host.
    window_ = std::make_unique<HookedImageWindow>(*this);
    run_.imageWidget = window_.get();
    // With the default scale of 2 the image is 100 by 100 and the transform maps the 200 by 200
    // window onto it. Scale must not be 0, and one that does not divide 200 is rounded: 3 gives a
    // side of 66.
    const int side = kHostWindowSide / scale;
    contextImage_ = new KvWA2000::WA(WA_GRAY, side, side);
    context_ = WACreateDrawContext(contextImage_, nullptr);
    context_->SetXF(KVXFORM(RECT{0, 0, kHostWindowSide, kHostWindowSide}, RECT{0, 0, side, side}), 0);
}

SelectionHost::~SelectionHost() {
    // Goes first because its WM_DESTROY notice may make the library call this host, which needs
    // the interfaces, the selection and the handlers still in place.
    window_.reset();
    run_.imageWidget = nullptr;
    SetSelection(nullptr);
    // The context was created over contextImage_, so it is deleted before the image is released.
    delete context_;
    contextImage_->Release();
    // Handlers the library has not deleted get the same final callback as in DeleteSelHandler,
    // while this host's interfaces are still on the site.
    for (auto &handler : handlers_)
        handler->record.d(handler.get(), 0, handler->record.block);
    handlers_.clear();
    site_->selHandler = previousSel_;
    site_->imageWnd = previousImage_;
    site_->dialogs = previousDialogs_;
    site_->statusBar = previousStatus_;
    site_->services = previousServices_;
}

void SelectionHost::SetSelection(FRAGMENT fragment) {
    // The new share is taken before the old one is dropped. If the same fragment is set again, the
    // other order could free it in between.
    if (fragment)
        ShareFragment(fragment);
    if (selection_)
        DeleteFragment(selection_);
    selection_ = fragment;
}

RecordedHandler *SelectionHost::Handler(int kind) {
    // The record's window field is compared as a small number, the kind. Searching from the back
    // finds the newest handler still held; once that is deleted, an older one of the same kind is
    // found again.
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
        if (reinterpret_cast<intptr_t>((*it)->record.window) == kind)
            return it->get();
    return nullptr;
}

void SelectionHost::EndShape(int kind, FRAGMENT shape) {
    RecordedHandler *handler = Handler(kind);
    if (!handler)
        return;
    // The handler is not touched after this call, so the callback is free to delete it through
    // DeleteSelHandler.
    handler->record.a(handler, reinterpret_cast<intptr_t>(shape), handler->record.block, 0, 0);
}

} // namespace kvapi::testing
