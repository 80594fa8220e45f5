// The exports of the global selection tools; those that need the state answer 0 (or do nothing)
// until it is initialised.
#include "global_selection.h"
#include "smart_select.h"

#include "../error_messages.h"

#include <kvapi_selection.h>
#include <platform/win32/events.h>

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <cstring>

using namespace kvapi::selection;

namespace {

constexpr int kStatusSourceKind = 2;
constexpr int kStatusSourceSize = 100;
constexpr uint32_t kInversionNotice = 1245;
constexpr uintptr_t kInversionChanged = 4;
// Both orders list the same kinds. Their length is fixed by kStyleKindCount, so an entry left out
// would silently become a trailing 0 and handle kind 0 instead.
constexpr std::array<int, kStyleKindCount> kLoadOrder{kStyleShapes, kStyleWand,    kStyleLine,
                                                      kStylePen,    kStyleArtText, kStyleSmartSelect};
constexpr std::array<int, kStyleKindCount> kSaveOrder{kStyleShapes, kStyleLine,    kStylePen,
                                                      kStyleWand,   kStyleArtText, kStyleSmartSelect};

// Copies text into buffer cut to size, always terminated; false when nothing can be written.
bool CopyCut(const char *text, char *buffer, int size) {
    if (!buffer || size < 1)
        return false;
    // One byte is kept for the terminator: a nine-letter text in a buffer of 5 keeps four letters,
    // and a size of 1 writes just the terminator.
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return true;
}

// Texts share their index with the tool table, which VXGetSelectionToolInfo relies on when it
// reads both.
void LoadTexts(GlobalSelection &s) {
    for (size_t i = 0; i < s.texts.size(); ++i)
        CopyCut(kvapi::LibraryString(SelectionTools()[i].textId), s.texts[i].data(), kSelectionTextSize);
}

void SelectWhole(KV_SITE *site) {
    GlobalSelection &s = State();
    if (s.window) {
        // Selecting everything is stored as an empty fragment made with 1, and the paint record's
        // inversion is set to match.
        const FragmentRef everything(CreateEmptyFrg(1));
        VXSetImageFrg(site, everything.get(), s.window, 0, 0);
        if (s.paint) {
            s.paint->state = 3;
            s.paint->inversion = 1;
        }
    }
    s.fragmentType = FRG_EMPTY;
    EndDrag(site);
    s.Set(kNoToolActive, true);
    s.toolCode = kToolNone;
    VXDNotMoveFrg(site, s.mainHandler, !s.movingAllowed);
}

// Unlike SelectWhole, this leaves the window's selection and the fragment type as they are.
void SwitchToolsOff(KV_SITE *site) {
    GlobalSelection &s = State();
    EndDrag(site);
    s.Set(kNoToolActive, true);
    s.toolCode = kToolNone;
}

bool ChooseTool(KV_SITE *site, const SelectionToolEntry &tool) {
    GlobalSelection &s = State();
    // Worked out before the state changes, since the answer is about the selection as it stood
    // under the previous tool. An existing selection keeps its fragment type.
    const bool keepsType = s.fragmentType != -1 && s.window && WindowFragment(site, s.window, s) != nullptr;
    s.Set(kNoToolActive, false);
    s.toolCode = tool.code;
    // ToolDefaultType takes no argument and goes by the state, so the new tool code has to be
    // stored first.
    if (!keepsType)
        s.fragmentType = s.ToolDefaultType();
    DeleteHandlersAndHook(site);
    if (!MakeHandlersAndHook(site))
        return false;
    const bool ownFragments = tool.code == kToolWand || tool.code == kToolPen || tool.code == kToolArtText;
    VXDNotMoveFrg(site, s.mainHandler, ownFragments ? s.movingAllowed : !s.movingAllowed);
    return true;
}

void SaveAllStyles(KV_SITE *site) {
    for (int kind : kSaveOrder)
        State().styles.Save(site, kind);
}

} // namespace

namespace kvapi::selection {

void SynchroniseStyleManager(KV_SITE *site, const char *name, bool force) {
    GlobalSelection &s = State();
    // Styles are saved even when the dialog is closed and the call goes no further.
    SaveAllStyles(site);
    if (!force && !VXIsStyleMngDlgOpen(site))
        return;
    QWidget *main = VXGetMainWnd(site);
    // The dialog is given the address of each live record, not a copy, and all are bound before
    // the page for the tool is shown.
    for (int kind : kSaveOrder)
        VXBindStyleDlg(site, kind, reinterpret_cast<intptr_t>(main),
                       reinterpret_cast<intptr_t>(s.styles.Record(kind)), 0);
    VXShowStyleManagerDlg(site, StylePageOf(name));
}

} // namespace kvapi::selection

extern "C" {

KVAPI_API int VXInitGlobalSelection(KV_SITE *site) {
    GlobalSelection &s = State();
    // Later calls do no work and just report whether the first one succeeded.
    if (!s.firstInitPending)
        return s.initialised ? 1 : 0;
    LoadTexts(s);
    for (int kind : kLoadOrder)
        s.styles.Load(site, kind);
    VXOpenStyleManagerDlg(site);
    s.statusSource = VXRegisterSBSource(site, kStatusSourceKind, kStatusSourceSize, 1);
    // Cleared before the handlers are made, so a call arriving meanwhile returns 0 at the check
    // above instead of starting a second initialisation.
    s.firstInitPending = false;
    if (!MakeHandlersAndHook(site)) {
        DeleteHandlersAndHook(site);
        // Nothing is left half made, so a later call may try again.
        s.firstInitPending = true;
        return 0;
    }
    VXDNotMoveFrg(site, s.mainHandler, 1);
    s.initialised = true;
    return 1;
}

KVAPI_API void VXRemoveGlobalSelection(KV_SITE *site) {
    GlobalSelection &s = State();
    if (!s.initialised)
        return;
    // Running work is ended first, and the styles are saved before their dialog closes. Handlers
    // go only after the drag that may be using them has ended.
    SmartSelectAbandon(site);
    for (int kind : kSaveOrder)
        s.styles.Save(site, kind);
    VXCloseStyleManagerDlg(site);
    EndDrag(site);
    DeleteHandlersAndHook(site);
    VXUnregisterSBSource(site, s.statusSource);
    // The handlers are gone: a later initialisation makes them again.
    s.initialised = false;
    s.firstInitPending = true;
    // Window and paint record are not owned here, so the pointers are dropped rather than left to
    // outlive what they point to.
    s.window = nullptr;
    s.paint = nullptr;
}

KVAPI_API int VXSetActiveSelection(KV_SITE *site, const char *name) {
    GlobalSelection &s = State();
    if (!s.initialised)
        return 0;
    // A null name rebinds the current window and changes no tool. It answers 0 although it did its
    // work, and VXUpdateGSelection is built on it.
    if (!name) {
        Bind(site, s.window);
        return 0;
    }
    const SelectionToolEntry *tool = nullptr;
    // An empty name turns the tools off and keeps the selection. A name missing from the table
    // returns 0 before anything has changed.
    if (*name == 0) {
        SwitchToolsOff(site);
    } else {
        tool = FindSelectionTool(name);
        if (!tool)
            return 0;
        if (tool->code == kToolNone)
            SelectWhole(site);
        else if (!ChooseTool(site, *tool))
            return 0;
    }
    // Binding follows the tool change, so the active window is bound with the new tool and
    // fragment type already in the state.
    Bind(site, VXGetActiveImageWnd(site));
    if (tool)
        SynchroniseStyleManager(site, name, false);
    VXUpdateSelectBar(site);
    return 1;
}

KVAPI_API void VXUpdateGSelection(KV_SITE *site) {
    VXSetActiveSelection(site, nullptr);
}

KVAPI_API int VXGetActiveSelection(KV_SITE *, char *buffer, int size) {
    const GlobalSelection &s = State();
    if (!s.initialised || !buffer || size < 1)
        return 0;
    // No active tool is a success with an empty text, so a caller can tell it from the 0 of a
    // failed call.
    if (s.toolCode == kToolNone)
        return CopyCut("", buffer, size) ? 1 : 0;
    const char *name = ToolNameOf(s.toolCode);
    return name && CopyCut(name, buffer, size) ? 1 : 0;
}

KVAPI_API int VXGetSelectionToolItem(KV_SITE *, int index) {
    // Items count from 1 so that 0 can mean there is none: index 0 gives item 1, and an index at
    // or past the tool count gives 0.
    return index >= 0 && index < kSelectionToolCount ? index + 1 : 0;
}

KVAPI_API int VXGetSelectionToolInfo(KV_SITE *, int item, char *name, int nameSize, char *text,
                                     int textSize) {
    const GlobalSelection &s = State();
    if (!s.initialised || item < 1 || item > kSelectionToolCount || !name || !text || nameSize < 1 ||
        textSize < 1)
        return 0;
    // Item numbers are one above the index in both tables. Name and text are each cut to their own
    // buffer.
    CopyCut(SelectionTools()[size_t(item - 1)].name, name, nameSize);
    CopyCut(s.texts[size_t(item - 1)].data(), text, textSize);
    return 1;
}

KVAPI_API void VXDeleteGlobalSelection(KV_SITE *site) {
    GlobalSelection &s = State();
    if (!s.initialised)
        return;
    // Works on the active image window, which need not be the window held in the state.
    QWidget *window = VXGetActiveImageWnd(site);
    if (!window)
        return;
    EndDrag(site);
    s.Set(kModifyState, false);
    // The fragment is freed under its present type, so this has to come before the type falls back
    // to the tool's default.
    VXFreeImageFrg(site, window, 0, s.fragmentType);
    s.fragmentType = s.ToolDefaultType();
    RefreshMainHandler(site, true, nullptr);
    ApplyLineDefaults(site, s.mainHandler, s.styles);
}

KVAPI_API void VXInvertSelection(KV_SITE *site, int inversion) {
    GlobalSelection &s = State();
    if (!s.initialised)
        return;
    if (const FragmentRef fragment = WindowFragment(site, s.window, s)) {
        SetFrgInversion(fragment.get(), inversion);
        RefreshMainHandler(site, true, nullptr);
        // The reference read above is the share held while the window hears of the change.
        platform::win32::MessageEvent notice(kInversionNotice, kInversionChanged,
                                             reinterpret_cast<intptr_t>(fragment.get()));
        // sendEvent delivers before it returns, which is why a notice on the stack and a raw
        // fragment address are enough here.
        QCoreApplication::sendEvent(s.window, &notice);
    } else {
        // With no selection the requested inversion is not used: paint record and handler both go
        // back to 0.
        if (s.paint)
            s.paint->inversion = 0;
        VXSetDefFrgInversion(site, s.mainHandler, 0);
    }
}

KVAPI_API void VXHideGSEdges(KV_SITE *site, int hide) {
    GlobalSelection &s = State();
    if (!s.initialised)
        return;
    VXHideSelectionEdges(site, s.mainHandler, hide);
    s.edgesHidden = hide;
}

KVAPI_API int VXIsGSEdgesHided() {
    return State().initialised ? State().edgesHidden : 0;
}

// Works before initialisation too: the setting lives in the state and is also written to the
// profile. The previous value is returned so a caller can restore it.
KVAPI_API int VXEnableEdgeAntialiasing(KV_SITE *site, int on) {
    GlobalSelection &s = State();
    const int previous = s.edgeAntialiasing;
    s.edgeAntialiasing = on;
    VXWriteProfileInt(site, kStyleSection, "edge_antialiasing", on);
    return previous;
}

KVAPI_API int VXIsEdgeAntialiasingEnabled() {
    return State().edgeAntialiasing;
}

KVAPI_API int VXEnableMovingSelection(KV_SITE *site, int on) {
    GlobalSelection &s = State();
    if (!s.initialised)
        return 0;
    const int previous = s.movingAllowed;
    // The handler is told only of a real change, and it takes the opposite sense: non-zero there
    // forbids moving.
    if (on != previous) {
        s.movingAllowed = on;
        VXDNotMoveFrg(site, s.mainHandler, !on);
    }
    return previous;
}

KVAPI_API int VXGetMovingSelectionFlag() {
    return State().initialised ? State().movingAllowed : 0;
}

KVAPI_API int VXGetSelectionMode() {
    return State().mode;
}

KVAPI_API int VXSetSelectionMode(KV_SITE *site, int mode) {
    GlobalSelection &s = State();
    // The answer is the mode in force, so a caller sees a refused change by getting the old mode
    // back.
    if (!s.initialised || mode == s.mode)
        return s.mode;
    s.mode = mode;
    // For modes other than 1 the modify state is raised before Bind, so binding already sees it.
    // For mode 1 it is lowered only once Bind has run.
    if (mode != 1 && HoldsSelection(site, s.window, s))
        s.Set(kModifyState, true);
    Bind(site, s.window);
    if (mode == 1)
        s.Set(kModifyState, false);
    return s.mode;
}

KVAPI_API int VXSetGSAspectMode(KV_SITE *site, int mode, int value) {
    GlobalSelection &s = State();
    // Modes from 3 up fall back to 0, so 2 is the highest that is kept. The values are stored even
    // when there is no main handler yet.
    s.aspectMode = mode >= 3 ? 0 : mode;
    s.aspectValue = value;
    if (s.mainHandler)
        VXSetAspect(site, s.mainHandler, s.aspectMode, s.aspectValue);
    return 1;
}

KVAPI_API int VXGetGSStyleData(KV_SITE *, int kind, void *record) {
    const GlobalSelection &s = State();
    if (!s.initialised || !record || !IsStyleKind(kind))
        return 0;
    // The caller's record must have room for StyleSize(kind) bytes, as its size is not passed and
    // cannot be checked.
    std::memcpy(record, s.styles.Record(kind), size_t(StyleSize(kind)));
    return 1;
}

KVAPI_API int VXSetGSStyleData(KV_SITE *site, int kind, const void *record) {
    GlobalSelection &s = State();
    if (!s.initialised || !record || !IsStyleKind(kind))
        return 0;
    // The same size rule applies to the source. The new record is saved at once, and the line
    // defaults are applied again whichever kind was set.
    std::memcpy(s.styles.Record(kind), record, size_t(StyleSize(kind)));
    s.styles.Save(site, kind);
    ApplyLineDefaults(site, s.mainHandler, s.styles);
    return 1;
}

KVAPI_API int VXGetGSSmoothEdge(KV_SITE *site, int *width, int *word) {
    const GlobalSelection &s = State();
    if (!s.initialised || !width || !word)
        return 0;
    const FragmentRef selection = WindowFragment(site, s.window, s);
    // The edge comes from the styles together with the current selection, which may be null. Both
    // outputs are written only when there is an edge.
    const auto edge = SmoothEdgeOf(s.styles, selection.get());
    if (!edge)
        return 0;
    *width = edge->width;
    *word = edge->word;
    return 1;
}

KVAPI_API int VXOpenGSelectionTunerDlg(KV_SITE *site, const char *name) {
    if (!State().initialised)
        return 0;
    // Forced, so the dialog is shown even when it was closed. Choosing a tool, by contrast,
    // updates it only if it is open.
    SynchroniseStyleManager(site, name, true);
    return 1;
}

KVAPI_API int VXIsGSelectionTunerDlgOpen(KV_SITE *site) {
    return State().initialised ? static_cast<int>(VXIsStyleMngDlgOpen(site)) : 0;
}
}
