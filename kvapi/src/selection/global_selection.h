#pragma once
// The process-wide state of the global selection tools and the steps the exports, the handler
// callbacks and the hook procedure share: binding to a window, refreshing the main handler,
// ending a drag and committing a shape into the window's selection.
#include "style_records.h"
#include "tool_table.h"
#include "wa_holders.h"

#include <kvapi.h>
#include <kvfrg/kvfrg.h>

#include <array>
#include <memory>

class QRegion;

namespace kvapi::selection {

struct SmartSelectState;

enum StateFlag : uint32_t {
    kNoToolActive = 0x20,
    kModifyState = 0x40, // a selection exists and new shapes combine with it
    kSmartTracking = 0x80,
};

// The host's selection paint state of a window: word 0 the state (0..3 may hold a selection; 3
// after one was stored), word 1 the inversion of new fragments.
struct PaintState {
    int32_t state;
    int32_t inversion;
};

struct GlobalSelection {
    GlobalSelection();
    // Frees only memory and fragments: the host and its windows may be gone at unload.
    ~GlobalSelection();
    GlobalSelection(const GlobalSelection &) = delete;
    GlobalSelection &operator=(const GlobalSelection &) = delete;

    bool initialised = false;
    QWidget *window = nullptr;
    PaintState *paint = nullptr;
    uint32_t flags = 0;
    int movingAllowed = 0;
    int toolCode = kToolNone;
    int fragmentType = -1;
    KV_HOOKNODE *hook = nullptr;
    void *mainHandler = nullptr;
    int aspectMode = 0;
    int aspectValue = 0;
    int mode = 0;
    void *trackingHandler = nullptr;
    int dragFlags = 0;
    FragmentRef pending;
    bool penTracking = false;
    bool penDrawing = false;
    std::unique_ptr<SmartSelectState> smart;
    StyleRecords styles;
    int edgesHidden = 0;
    std::array<std::array<char, kSelectionTextSize>, kSelectionToolCount> texts{};

    // Process-wide values beside the state.
    int statusSource = 0;
    int edgeAntialiasing = 1;
    bool firstInitPending = true;
    bool droppedByNewClick = false;
    bool newSelection = false;

    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    void Set(uint32_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
    // A window, its paint state and an active tool.
    bool ToolReady() const;
    int ToolDefaultType() const { return DefaultFragmentType(toolCode, styles.PenIsEllipse()); }
};

GlobalSelection &State();

// The fragment the window holds while its paint state allows one; null otherwise.
FragmentRef WindowFragment(KV_SITE *site, QWidget *window, const GlobalSelection &state);
bool HoldsSelection(KV_SITE *site, QWidget *window, const GlobalSelection &state);

void Bind(KV_SITE *site, QWidget *window);
// update: hand the fragment, type and inversion to the main handler with region.
void RefreshMainHandler(KV_SITE *site, bool update, const QRegion *region);
void EndDrag(KV_SITE *site);
void ShowEdges(KV_SITE *site);
// Combines fragment into the window's selection with the drag's combination flags.
void Commit(KV_SITE *site, QWidget *window, FRAGMENT fragment, bool processing);
// The processed fragment (or fragment itself when the host gives none) becomes the selection.
void StoreProcessed(KV_SITE *site, QWidget *window, FRAGMENT fragment, int mode);
void ApplyEdgeAntialiasing(FRAGMENT fragment);

// Handlers and hook, made anew each time a tool is chosen; false when one cannot be made.
bool MakeHandlersAndHook(KV_SITE *site);
void DeleteHandlersAndHook(KV_SITE *site);

// The hook procedure of the state.
int SelectionHookProc(KV_SITE *site, const KV_MSG *event, intptr_t userData, uint32_t *answer);

// Saves every record and, when the manager is open or opening is forced, shows the tool's page.
void SynchroniseStyleManager(KV_SITE *site, const char *name, bool force);

} // namespace kvapi::selection
