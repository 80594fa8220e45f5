#pragma once
// What the global selection tools need of a host, for tests: a recording selection handler, a
// style store, a tablet, the selection paint state and fragment of one image window, and that
// window itself, an offscreen widget whose mouse and key events go through the hook chain.
// Installed over a RunHost (which keeps the document and reports the widget as its window).
#include "run_host.h"

#include <kvfrg/kvfrg.h>

#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KV_DRAWCONTEXT;

namespace kvapi::testing {

class SelectionHost;

// The image window: offers each translated event to the site's hooks (class 4 for the mouse
// and the window's notices, 1 for keys), a cursor offer before each move.
class HookedImageWindow : public QWidget {
public:
    explicit HookedImageWindow(SelectionHost &host);
    ~HookedImageWindow() override;
    // What the last offered event's hooks answered: taken, and the answer word.
    bool lastTaken = false;
    uint32_t lastAnswer = 0;
    // Offers a window notice (1244 activation, WM_DESTROY) as the host would.
    bool Notify(uint32_t message, uintptr_t wParam, intptr_t lParam);

protected:
    bool event(QEvent *event) override;

private:
    bool Offer(const KV_MSG &message, uint32_t hookClass);
    SelectionHost &host_;
};

struct RecordedHandler {
    KV_SELHANDLERREC record;
    std::vector<std::string> calls;
    QWidget *window = nullptr;
    void *fragment = nullptr; // as handed over, not owned
    intptr_t defaultType = -1;
    intptr_t defaultInversion = 0;
    intptr_t notMoving = -1;
    intptr_t edgesHidden = -1;
    bool selecting = false;
};

class SelectionHost {
public:
    // scale: window pixels per work-area pixel of the window's draw context.
    SelectionHost(KV_SITE *site, RunHost &run, int scale = 2);
    ~SelectionHost();
    SelectionHost(const SelectionHost &) = delete;
    SelectionHost &operator=(const SelectionHost &) = delete;

    KV_SITE *Site() { return site_; }
    HookedImageWindow &Window() { return *window_; }

    // The window's selection (a share the host keeps), null for none.
    FRAGMENT Selection() const { return selection_; }
    void SetSelection(FRAGMENT fragment);
    std::array<int32_t, 2> paint{0, 0}; // the paint state record the library writes
    int processed = 0;                  // ProcessImageFrg calls
    std::vector<int> setModes;          // the mode of each SetImageFrg
    std::vector<int> freedModes;        // the mode of each FreeImageFrg
    POINT imageOrigin{};

    // Handlers made by kind (1 main, 0 tracking); the newest of each kind, null when deleted.
    RecordedHandler *Handler(int kind);
    // The host's handler ends a shape: the fragment callback with the shape and flag 0, as at
    // the button's release; also the tracking end callback for the tracking handler.
    void EndShape(int kind, FRAGMENT shape);

    // The style store: records by kind, as VXLoadStyleData reads and VXSaveStyleData writes them.
    std::map<intptr_t, std::vector<uint8_t>> styles;
    int styleSaves = 0;
    bool styleManagerOpen = false;
    std::vector<intptr_t> shownPages;
    std::vector<std::pair<std::string, int>> profileWrites;

    int32_t pressure = 1;
    int32_t pressureRange = 1;
    int selectBarUpdates = 0;
    int autoScrolls = 0;
    int statusSources = 0;

private:
    template <typename Interface> struct Bound {
        Interface iface;
        SelectionHost *host;
    };
    template <typename Interface> static SelectionHost &HostOf(Interface *self) {
        return *reinterpret_cast<Bound<Interface> *>(self)->host;
    }
    friend struct SelectionHostCallbacks;

    KV_SITE *site_;
    RunHost &run_;
    KV_HOSTSELHANDLER *previousSel_;
    KV_HOSTIMAGEWND *previousImage_;
    KV_HOSTDIALOGS *previousDialogs_;
    KV_HOSTSTATUSBAR *previousStatus_;
    KV_HOSTSERVICES *previousServices_;
    KV_HOSTSELHANDLER_TABLE selTable_{};
    KV_HOSTIMAGEWND_TABLE imageTable_{};
    KV_HOSTDIALOGS_TABLE dialogsTable_{};
    KV_HOSTSTATUSBAR_TABLE statusTable_{};
    KV_HOSTSERVICES_TABLE servicesTable_{};
    Bound<KV_HOSTSELHANDLER> sel_{};
    Bound<KV_HOSTIMAGEWND> image_{};
    Bound<KV_HOSTDIALOGS> dialogs_{};
    Bound<KV_HOSTSTATUSBAR> status_{};
    Bound<KV_HOSTSERVICES> services_{};
    std::vector<std::unique_ptr<RecordedHandler>> handlers_;
    FRAGMENT selection_ = nullptr;
    KvWA2000::WA *contextImage_ = nullptr;
    KV_DRAWCONTEXT *context_ = nullptr;
    std::unique_ptr<HookedImageWindow> window_;
};

} // namespace kvapi::testing
