#pragma once
// What a run needs of a host, for tests and tools: a fake document with an image, backups, a
// source, layers and an undo counter; an active image window showing it; a recorded progress
// indicator. Installed over a TestHost's site, whose other callbacks keep answering.
#include <kvapi.h>
#include <kvwa/work_area.h>

#include <vector>

namespace kvapi::testing {

using WaRef = KvWA2000::Ptr<KvWA2000::WA>;

struct FakeLayer {
    WaRef image;
    WaRef mask;
    POINT offset{};
    RECT rect{};
    uint32_t flags = 0;
};

struct FakeDocument {
    WaRef image;
    WaRef imageBackup;
    WaRef maskBackup;
    WaRef source;
    WaRef maskSource;
    int backups = 0; // backups made
    int undos = 0;
    bool backupFails = false;
    std::vector<FakeLayer> layers;
    int activeLayer = 0;
    SIZE size{};
    int sizeType = 0; // the type of the last size set
    int windowUpdates = 0;
    std::vector<RECT> invalidated;
    int invalidatedOffMainThread = 0; // callbacks reached from another thread
    int dirtyFlag = 0;
};

struct ProgressCall {
    int position;
    int range;
};

class RunHost {
public:
    explicit RunHost(KV_SITE *site);
    ~RunHost();
    RunHost(const RunHost &) = delete;
    RunHost &operator=(const RunHost &) = delete;

    FakeDocument document;
    // The active image window shows the document; without it there is no window at all.
    bool windowShown = true;
    // A real widget that stands as the image window in place of the token, for hosts that feed
    // its events to the library.
    QWidget *imageWidget = nullptr;
    bool backupsAllowed = true;
    QWidget *mainWindow = nullptr;
    // ProcessAbortProc answers this from the given call on (0 = never).
    int abortAtCall = 0;
    bool progressOpen = false;
    int progressOpened = 0;
    std::vector<ProgressCall> progress;

    // The document object as the host hands it out (e.g. for -21).
    void *DocumentObject() { return &document; }

private:
    template <typename Interface> struct Bound {
        Interface iface;
        RunHost *host;
    };
    template <typename Interface> static RunHost &HostOf(Interface *self) {
        return *reinterpret_cast<Bound<Interface> *>(self)->host;
    }
    static FakeDocument &DocumentOf(void *object) { return *static_cast<FakeDocument *>(object); }

    KV_SITE *site_;
    KV_HOSTAPP *previousApp_;
    KV_HOSTSERVICES *previousServices_;
    KV_HOSTDOCUMENT *previousDocument_;
    KV_HOSTAPP_TABLE appTable_{};
    KV_HOSTSERVICES_TABLE servicesTable_{};
    KV_HOSTDOCUMENT_TABLE documentTable_{};
    Bound<KV_HOSTAPP> app_{};
    Bound<KV_HOSTSERVICES> services_{};
    Bound<KV_HOSTDOCUMENT> document_{};
    int windowToken_ = 0;

    friend struct RunHostCallbacks;
};

} // namespace kvapi::testing
