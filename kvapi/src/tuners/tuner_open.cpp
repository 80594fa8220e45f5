// Opening and closing a tool's tuners: hook tuners through the hook chain, pane tuners as panes
// of the tool's pane dialog, kept in the order of their positions.
#include "panes/pane_records.h"
#include "site_private.h"
#include "tuner_panes.h"

#include <kvapi_tuners.h>
#include <platform/module/module.h>

#include <QWidget>

#include <cstdio>
#include <cstdlib>

using namespace kvapi;
using namespace kvapi::panes;

namespace kvapi::tuners {
namespace {

constexpr char kTunerSource[] = "Tuner.cpp";
// The lines each failure is recorded with.
enum : int {
    kLineHookBlock = 139,
    kLineHookFailed = 158,
    kLineNoPaneDialog = 259,
    kLinePaneBlock = 275,
    kLineNoTemplate = 287,
    kLinePaneFailed = 313,
    kLineKind = 337,
    kLineNoTool = 408,
};
// The low three bits hold the kind and bit 3 is a separate mark. A value of 9 is a marked pane
// tuner: 9 & 7 is 1 and 9 & 8 is 8.
enum : int { kHookTuner = 0, kPaneTuner = 1, kKindMask = 7, kMarkedForAll = 8 };

// Records the failure and hands the code back, so a caller can fail and return in one statement.
int Fail(KV_SITE *site, int code, int line, int keep = 0) {
    VXErrorCode(site, code, kTunerSource, line, keep);
    return code;
}

// The result points into the tool's own array and is good only as long as that array is. With
// duplicate keys the first record wins.
KV_TUNER *TunerOf(KV_TOOL *tool, int key) {
    if (!tool)
        return nullptr;
    for (int i = 0; i < tool->tunerCount; ++i)
        if (tool->tuners[i].key == key)
            return &tool->tuners[i];
    return nullptr;
}

// busy counts one for the open state and one for each call under way. The block goes when the
// tuner is closed and the count is down to 0, so whichever comes last, VXCloseTuner or the end of
// a call in RunTuner, frees it.
void FreeBlockWhenIdle(KV_TUNER *tuner) {
    if (!tuner->open && tuner->busy <= 0 && tuner->block) {
        std::free(tuner->block);
        tuner->block = nullptr;
    }
}

// The module's string table gives the procedure's name, which is then looked up as a symbol.
// Opening does not fail on a null result; RunTuner answers 0 for such a tuner.
void *TunerProc(const KV_TUNER &tuner, void *module) {
    char name[260];
    if (!platform::LoadString(module, tuner.procNameId, name, sizeof name))
        return nullptr;
    return platform::ModuleSymbol(module, name);
}

// Calls a tuner's procedure with the instance held and the record marked busy.
template <typename Call>
auto RunTuner(KV_SITE *site, void *userData, int kind, Call call) -> decltype(call(nullptr)) {
    // The user data is the block made at opening. The record is looked up by its key on each call,
    // so a key the tool no longer has, or a kind that does not fit the adapter, gives 0.
    auto *block = static_cast<KV_TUNERBLOCK *>(userData);
    KV_TOOL *tool = block ? block->tool : nullptr;
    KV_TUNER *tuner = TunerOf(tool, block ? block->key : 0);
    if (!tuner || (tuner->kind & kKindMask) != kind || !tuner->proc)
        return 0;
    // The procedure may close its own tuner. busy then goes 1 at rest, 2 in the call, 1 after
    // VXCloseTuner and 0 on return, and only then is the block freed. The added reference keeps
    // the tool through the call.
    VXAddToolRef(site, tool);
    ++tuner->busy;
    const auto answer = call(tuner);
    --tuner->busy;
    // This must come before VXDeleteTool, since the record belongs to the tool and the reference
    // may be the last.
    FreeBlockWhenIdle(tuner);
    VXDeleteTool(site, tool);
    return answer;
}

// One adapter serves every hook tuner; the user data tells them apart.
int HookAdapter(KV_SITE *site, const KV_MSG *event, intptr_t userData, uint32_t *answer) {
    return RunTuner(site, reinterpret_cast<void *>(userData), kHookTuner, [&](KV_TUNER *tuner) {
        return reinterpret_cast<KV_TUNERHOOKPROC>(tuner->proc)(site, event, tuner->block, answer);
    });
}

intptr_t PaneAdapter(KV_SITE *site, QWidget *window, intptr_t userData, uint32_t message, uintptr_t wParam,
                     intptr_t lParam) {
    return RunTuner(site, reinterpret_cast<void *>(userData), kPaneTuner, [&](KV_TUNER *tuner) {
        return reinterpret_cast<KV_TUNERPANEPROC>(tuner->proc)(site, window, tuner->block, message, wParam,
                                                               lParam);
    });
}

// The tuner a pane stands for, when the pane is a pane tuner's.
const KV_TUNER *TunerOfPane(const KV_PANE *pane) {
    // The procedure's address marks a pane as a tuner's. It is tested first because other panes'
    // user data is not a block and must not be cast to one.
    if (pane->proc != &PaneAdapter)
        return nullptr;
    const auto *block = reinterpret_cast<const KV_TUNERBLOCK *>(pane->userData);
    return block ? TunerOf(block->tool, block->key) : nullptr;
}

// The arguments for AddPane that fix the spot, and the position the tuner is to record.
struct Place {
    KV_PANE *before = nullptr;
    bool atTop = false;
    int position = 0;
};

// Where a pane of the tool with the position goes, walking from the top pane down.
Place PlaceFor(KV_PANEDLG *dialog, const KV_TOOL *tool, int position) {
    Place place{nullptr, false, position};
    KV_PANE *top = LastPane(dialog);
    // With -1 the pane joins the tool's own panes: the walk finds the first unbroken run of them
    // from the top and takes the lowest pane of that run, along with its position. A tool with no
    // pane here gets no neighbour and position 0.
    if (position == -1) {
        KV_PANE *lastOfRun = nullptr;
        for (KV_PANE *pane = top; pane; pane = pane->previous) {
            // Panes marked removed are passed over, so they neither end a run nor serve as a
            // neighbour.
            if (pane->removed)
                continue;
            const KV_TUNER *tuner = TunerOfPane(pane);
            const bool own = tuner && reinterpret_cast<const KV_TUNERBLOCK *>(pane->userData)->tool == tool;
            if (own)
                lastOfRun = pane;
            else if (lastOfRun)
                break;
        }
        place.before = lastOfRun;
        place.position = lastOfRun ? TunerOfPane(lastOfRun)->position : 0;
        return place;
    }
    // Looks for the last pane from the top before a greater position. With 0, 2 and 5 from the top
    // and 3 asked for, the walk stops at 5 and the pane at 2 is the neighbour. Panes that are not
    // tuners count as 0, and equal positions are walked past.
    KV_PANE *notGreater = nullptr;
    for (KV_PANE *pane = top; pane; pane = pane->previous) {
        if (pane->removed)
            continue;
        const KV_TUNER *tuner = TunerOfPane(pane);
        if ((tuner ? tuner->position : 0) > position)
            break;
        notGreater = pane;
    }
    place.before = notGreater;
    // Set when the dialog has panes but none qualified, as when 0 is asked for and the top pane
    // stands at 2.
    place.atTop = !notGreater && top;
    return place;
}

int OpenHookTuner(KV_SITE *site, KV_TOOL *tool, KV_TUNER &tuner, void *module) {
    tuner.proc = TunerProc(tuner, module);
    auto *block = static_cast<KV_TUNERBLOCK *>(std::calloc(1, sizeof(KV_TUNERBLOCK)));
    if (!block)
        return Fail(site, kKvErrOutOfMemory, kLineHookBlock);
    *block = {tool, tuner.key};
    // open is still 0 during the installation, so this count is what keeps the block from being
    // freed if the hook is called meanwhile.
    tuner.busy = 2;
    // The module goes into the hook only when the lowest bit of the registered tool type is set;
    // otherwise the hook gets null.
    const bool ownModule = VXGetRegToolType(site, KvToolKey(tool->toolId), kKvKeyNumber) & 1;
    const KV_HOOK hook{&HookAdapter, reinterpret_cast<intptr_t>(block), tuner.templateOrMask,
                       ownModule ? module : nullptr};
    // Set before the hook goes in, because HookAdapter passes tuner->block to the procedure.
    tuner.block = block;
    KV_HOOKNODE *node = VXSetVXHook(site, &hook);
    tuner.busy = 1;
    if (!node) {
        tuner.busy = 0;
        std::free(block);
        tuner.block = nullptr;
        return Fail(site, kKvErrOutOfMemory, kLineHookFailed);
    }
    // VXCloseTuner removes the hook through this node. Marking the tuner open is left to
    // VXOpenTuner.
    tuner.node = node;
    return 0;
}

int OpenPaneTuner(KV_SITE *site, KV_TOOL *tool, KV_TUNER &tuner, void *module, int position) {
    KV_PANEDLG *dialog = nullptr;
    // The query may fail for a tool without a pane dialog. Errors are thawed again before Fail, so
    // the failure recorded is the one named here.
    VXFreezeError(site);
    const int got = VXGetParameter(site, tool, kKvPaneParam, 0, &dialog);
    VXUnfreezeError(site);
    if (got || !dialog)
        return Fail(site, kKvErrNoPaneDialog, kLineNoPaneDialog, 1);
    tuner.proc = TunerProc(tuner, module);
    auto *block = static_cast<KV_TUNERBLOCK *>(std::calloc(1, sizeof(KV_TUNERBLOCK)));
    if (!block) {
        // From here on the dialog obtained above has to be released on each way out, the
        // successful one included.
        ReleasePaneDialog(dialog);
        return Fail(site, kKvErrOutOfMemory, kLinePaneBlock);
    }
    *block = {tool, tuner.key};
    char name[16];
    // Templates are named by number: 120 becomes "#120". Sixteen characters hold any 32-bit number
    // with its sign.
    std::snprintf(name, sizeof name, "#%d", tuner.templateOrMask);
    const auto tmpl = ReadModuleTemplate(module, name);
    if (!tmpl) {
        std::free(block);
        ReleasePaneDialog(dialog);
        return Fail(site, kKvErrOutOfMemory, kLineNoTemplate);
    }
    const Place place = PlaceFor(dialog, tool, position);
    // The resolved position is kept, not the -1 that may have been passed, since later walks in
    // PlaceFor compare these numbers.
    tuner.position = place.position;
    tuner.busy = 2;
    tuner.block = block;
    // The pane may call its procedure while it is added: the record is found open already.
    tuner.open = 1;
    KV_PANE *pane =
        AddPane(dialog, place.before, &PaneAdapter, reinterpret_cast<intptr_t>(block), *tmpl, place.atTop);
    // Back to 0 until the outcome is known; VXOpenTuner sets it for good when this function
    // returns 0. One busy count stays for the open state.
    tuner.open = 0;
    --tuner.busy;
    if (!pane) {
        // With open and busy both 0 the block is freed at once.
        tuner.busy = 0;
        FreeBlockWhenIdle(&tuner);
        ReleasePaneDialog(dialog);
        return Fail(site, kKvErrOutOfMemory, kLinePaneFailed);
    }
    tuner.node = pane;
    if (dialog->window)
        dialog->window->update();
    ReleasePaneDialog(dialog);
    return 0;
}

} // namespace

// Accepts a null pane. A pane whose block names a key the tool does not have also gives null.
const KV_TUNERBLOCK *TunerBlockOfPane(const KV_PANE *pane) {
    return pane && TunerOfPane(pane) ? reinterpret_cast<const KV_TUNERBLOCK *>(pane->userData) : nullptr;
}

// Hook tuners stay open, as they do not depend on the pane dialog. Tuners that are not open are
// passed over by VXCloseTuner.
void DetachPaneTuners(KV_SITE *site, KV_TOOL *tool) {
    for (int i = 0; tool && i < tool->tunerCount; ++i)
        if ((tool->tuners[i].kind & kKindMask) == kPaneTuner)
            VXCloseTuner(site, tool, tool->tuners[i].key);
}

std::u16string TunerPaneCaption(KV_SITE *site, const KV_TUNERBLOCK &block) {
    const KV_TUNER *tuner = TunerOf(block.tool, block.key);
    if (!tuner)
        return {};
    // Errors stay frozen while the module and template are read, and the answer to a failure is an
    // empty caption.
    VXFreezeError(site);
    void *module = VXGetRegToolModule(site, KvToolKey(block.tool->toolId), kKvKeyNumber);
    char name[16];
    std::snprintf(name, sizeof name, "#%d", tuner->templateOrMask);
    const auto tmpl = module ? ReadModuleTemplate(module, name) : std::nullopt;
    VXUnfreezeError(site);
    return tmpl ? tmpl->description.caption : std::u16string();
}

} // namespace kvapi::tuners

using namespace kvapi::tuners;

extern "C" {

KVAPI_API int VXOpenTuner(KV_SITE *site, KV_TOOL *tool, int key, int position) {
    KV_TUNER *tuner = TunerOf(tool, key);
    if (!tuner)
        return Fail(site, kKvErrNoTuner, __LINE__);
    // Opening an open tuner succeeds and changes nothing; the new position is ignored and the pane
    // is not moved.
    if (tuner->open)
        return 0;
    void *module = VXGetRegToolModule(site, KvToolKey(tool->toolId), kKvKeyNumber);
    int answer;
    switch (tuner->kind & kKindMask) {
    case kHookTuner:
        answer = OpenHookTuner(site, tool, *tuner, module);
        break;
    case kPaneTuner:
        answer = OpenPaneTuner(site, tool, *tuner, module, position);
        break;
    default:
        return Fail(site, kKvErrTunerKind, kLineKind);
    }
    // Set only on success, so a failed tuner can be tried again.
    if (!answer)
        tuner->open = 1;
    return answer;
}

KVAPI_API int VXOpenAllToolTuners(KV_SITE *site, KV_TOOL *tool, int markedOnly, int position) {
    if (!tool)
        return Fail(site, kKvErrBadArgument, kLineNoTool);
    for (int i = 0; i < tool->tunerCount; ++i) {
        const KV_TUNER &tuner = tool->tuners[i];
        if (tuner.open || (markedOnly && !(tuner.kind & kMarkedForAll)))
            continue;
        // A failure is stored and printed and the loop goes on to the next tuner. The function
        // therefore returns 0 even when some did not open; only a null tool gives an error.
        if (const int code = VXOpenTuner(site, tool, tuner.key, position)) {
            VXStoreErrorCode(site, code);
            VXPrintErrorState(site);
        }
    }
    return 0;
}

KVAPI_API void VXCloseTuner(KV_SITE *site, KV_TOOL *tool, int key) {
    KV_TUNER *tuner = TunerOf(tool, key);
    if (!tuner || !tuner->open)
        return;
    // Cleared before the hook or pane is taken away, so that a second close from inside the
    // removal returns early.
    tuner->open = 0;
    switch (tuner->kind & kKindMask) {
    case kHookTuner:
        VXRemoveVXHook(site, static_cast<KV_HOOKNODE *>(tuner->node));
        break;
    case kPaneTuner: {
        auto *pane = static_cast<KV_PANE *>(tuner->node);
        // The pane may have gone before its tuner is closed, so the stored pointer is checked
        // before anything is read through it.
        if (IsLivePane(pane)) {
            KV_PANEDLG *dialog = pane->dialog;
            RemovePane(dialog, pane);
            if (dialog->window)
                dialog->window->update();
        }
        break;
    }
    default:
        break;
    }
    tuner->node = nullptr;
    // Gives up the count that opening left. When this runs inside the tuner's own procedure, busy
    // stays above 0 and RunTuner frees the block later.
    if (tuner->busy > 0)
        --tuner->busy;
    FreeBlockWhenIdle(tuner);
}

KVAPI_API void VXCloseAllToolTuners(KV_SITE *site, KV_TOOL *tool) {
    for (int i = 0; tool && i < tool->tunerCount; ++i)
        VXCloseTuner(site, tool, tool->tuners[i].key);
}

KVAPI_API int VXIsTunerOpen(KV_SITE *, KV_TOOL *tool, int key) {
    const KV_TUNER *tuner = TunerOf(tool, key);
    return tuner ? tuner->open : 0;
}
}
