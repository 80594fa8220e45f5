// The host's tables through the library's exports: every forwarding export reaches its slot
// with its arguments in order, and the compositions call what they should.
#include <kvapi.h>
#include <kvblit/drawcontext.h>
#include <wahelpers/wa_helpers.h>

#include "lacewyn_test_paths.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// ---- Values: each argument gets a distinct value; results and arguments are compared flat.

template <typename T> T Make(intptr_t n) {
    // Spreads one number over a whole value so that mixed-up fields show: 10 gives the rectangle
    // {10, 11, 12, 13}, the point {10, -10} or the size {10, 20}. Pointers are made from the bare
    // number and must not be dereferenced. For void no branch applies and nothing is returned.
    if constexpr (std::is_same_v<T, RECT>)
        return RECT{LONG(n), LONG(n + 1), LONG(n + 2), LONG(n + 3)};
    else if constexpr (std::is_same_v<T, POINT>)
        return POINT{LONG(n), LONG(-n)};
    else if constexpr (std::is_same_v<T, SIZE>)
        return SIZE{LONG(n), LONG(2 * n)};
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(n);
    else if constexpr (!std::is_void_v<T>)
        return static_cast<T>(n);
}

using Flat = std::vector<intptr_t>;

// The way back from Make: a rectangle adds four numbers, a point or a size two, anything else one.
// Arguments of different types can then be compared as one list, in which a wrong order or a lost
// half shows up.
template <typename T> void Flatten(Flat &out, const T &v) {
    if constexpr (std::is_same_v<T, RECT>)
        out.insert(out.end(), {v.left, v.top, v.right, v.bottom});
    else if constexpr (std::is_same_v<T, POINT>)
        out.insert(out.end(), {v.x, v.y});
    else if constexpr (std::is_same_v<T, SIZE>)
        out.insert(out.end(), {v.cx, v.cy});
    else if constexpr (std::is_pointer_v<T>)
        out.push_back(reinterpret_cast<intptr_t>(v));
    else
        out.push_back(static_cast<intptr_t>(v));
}

// ---- The recording host: every slot of every table records its interface, position and args.

struct Hit {
    // The address of the interface object the slot was called with, which tells the tables apart
    // when they share a position.
    const void *iface;
    // The slot's index within its table, counted from 0.
    int position;
    Flat args;
    bool operator==(const Hit &) const = default;
};
// The calls in the order they arrived. It is global because the slots are plain function pointers
// and have nowhere else to keep state.
std::vector<Hit> g_hits;
// Answers that replace a slot's usual one (1000 + its position).
std::map<std::pair<const void *, int>, intptr_t> g_answers;

// Names one slot of one interface. It keeps these two values apart from the slot's own arguments
// in the call to Record.
struct At {
    const void *iface;
    int position;
};

// What the filled slots do: note the call, then answer. The answer is 1000 plus the position
// unless g_answers holds another, so slot 3 returns 1003. It passes through Make, which turns it
// into the slot's result type, and for a void slot returns nothing.
template <typename Result, typename... Args> Result Record(At at, Args... args) {
    Hit hit{at.iface, at.position, {}};
    (Flatten(hit.args, args), ...);
    g_hits.push_back(hit);
    const auto answer = g_answers.find({at.iface, at.position});
    return Make<Result>(answer != g_answers.end() ? answer->second : 1000 + at.position);
}

// Fills one slot with a lambda that records its call. The position is the member's offset divided
// by the size of a pointer, which holds as long as a table consists of nothing but function
// pointers. The lambda captures nothing, so it converts to the slot's pointer type.
#define FILL_SLOT(X, name, result, params, args)                                                             \
    table.name = [] KV_WITH(Self * self, params) -> result {                                                 \
        return Record<result> KV_WITH(At(self, int(offsetof(Table, name) / sizeof(void *))), args);          \
    };
// Defines one Fill overload per table type. FILL_SLOT is given twice so that slots without a
// forwarding export are recorded as well; the list of exports further down passes KV_NO_EXPORT in
// the second place.
#define FILL_TABLE(iface, field, slots, count)                                                               \
    void Fill(iface##_TABLE &table) {                                                                        \
        using Self = iface;                                                                                  \
        using Table = iface##_TABLE;                                                                         \
        slots(FILL_SLOT, FILL_SLOT, ~)                                                                       \
    }
KV_HOST_INTERFACES(FILL_TABLE)

#define HOST_MEMBERS(iface, field, slots, count)                                                             \
    iface##_TABLE field##Table{};                                                                            \
    iface field{};
#define HOST_BIND(iface, field, slots, count)                                                                \
    Fill(field##Table);                                                                                      \
    field = {&field##Table, (uint32_t(count) << 16) | 1};                                                    \
    site.field = &field;

struct RecordingHost {
    // Declares a table and an interface for each entry. The interfaces point to the tables and the
    // site points to the interfaces, all inside this object, so it must not be copied or moved
    // once it is built.
    KV_HOST_INTERFACES(HOST_MEMBERS)
    KV_SITE site{};
    RecordingHost() {
        // Each interface below gets the slot count in its upper 16 bits and 1 in the lower ones: 5
        // slots give 0x50001.
        site.version = 1;
        KV_HOST_INTERFACES(HOST_BIND)
    }
};

// ---- Calling an export with distinct values and the outcome to compare.

struct Outcome {
    // The arguments as they were passed, without the site, just as a recorded call leaves out its
    // interface.
    Flat args;
    // Stays empty for an export that returns void.
    Flat result;
};

// Gives the arguments 10, 20, 30 and so on. The gap of ten leaves room for a rectangle, which
// takes four numbers: as second argument it becomes 20 to 23 and does not run into the third.
template <typename... Args, size_t... I> std::tuple<Args...> DistinctValues(std::index_sequence<I...>) {
    return std::tuple<Args...>{Make<Args>(intptr_t(10 * (I + 1)))...};
}

// Deduces the parameter types from the export itself, so a test needs no argument list of its own.
// The values are flattened before the call and later compared with what the slot recorded.
template <typename Result, typename... Args>
Outcome CallExport(KV_SITE *site, Result (*f)(KV_SITE *, Args...)) {
    const std::tuple<Args...> args = DistinctValues<Args...>(std::index_sequence_for<Args...>{});
    Outcome outcome;
    std::apply([&](const auto &...a) { (Flatten(outcome.args, a), ...); }, args);
    // A void result cannot be stored in a variable, so that case needs its own branch.
    if constexpr (std::is_void_v<Result>) {
        std::apply([&](auto... a) { f(site, a...); }, args);
    } else {
        const Result result = std::apply([&](auto... a) { return f(site, a...); }, args);
        Flatten(outcome.result, result);
    }
    return outcome;
}

// One map entry per forwarding export: its name as text and a call with distinct values. Inside
// the lambda, CallExport picks up the export's signature.
#define CALL_SLOT(X, name, result, params, args)                                                             \
    {"VX" #name, [](KV_SITE *s) { return CallExport(s, &VX##name); }},
#define CALL_TABLE(iface, field, slots, count) slots(CALL_SLOT, KV_NO_EXPORT, ~)
// The same interface list that fills the tables also yields this map, so an export added there
// appears here by itself and must then be added to kTables too.
const std::map<std::string, std::function<Outcome(KV_SITE *)>> kForwardingExports = {
    KV_HOST_INTERFACES(CALL_TABLE)};

// ---- The nine tables as the host's side knows them: each export name at its position; "-"
// marks a slot without a forwarding export.
struct TableCase {
    // The name of the site's field that holds the interface, as InterfaceOf looks it up.
    const char *table;
    std::vector<const char *> slots;
};
// Written out by hand on purpose of comparison: the recorded positions come from the table types,
// so only this list notices when a slot moves. A "-" keeps the later names at their places, as in
// selHandler, where SetStatusBarSources is at 1 and not at 0.
const TableCase kTables[] = {
    {"app",
     {"GetHostName", "GetInstance", "GetMainWnd", "GetActiveOLEFrameWnd", "GetClientWnd", "GetActiveImageWnd",
      "IsImageWnd", "IsBackupCreatingAllowed", "GetHelpPath", "CallStandardHelp", "GetMonitorGamma",
      "WantMouseInput", "GetCntHelpPath"}},
    {"dialogs",
     {"OpenSelColorWindow",     "IsSelColorWindowOpened", "ShowSelColorWindow",     "CloseSelColorWindow",
      "OpenStyleDlg",           "BindStyleDlg",           "ShowStyleDlg",           "CloseStyleDlg",
      "SaveStyleData",          "LoadStyleData",          "OpenPalEditor",          "BindPalEditor",
      "ActivatePalEditor",      "ShowPalEditor",          "ClosePalEditor",         "PickUpColor",
      "OpenStyleManagerDlg",    "IsStyleMngDlgOpen",      "GetStyleManagerDlg",     "ShowStyleManagerDlg",
      "CloseStyleManagerDlg",   "GetStyleMasterWnd",      "SetStyleOwnerTool",      "SetupICMSelColorWindow",
      "SetSelColorWindowGamma", "OpenGadgetDialog",       "IsSelColorWindowVisible"}},
    {"selHandler",
     {"-",
      "SetStatusBarSources",
      "GetSelHandlerWnd",
      "GetSelHandlerFrg",
      "SetSelHandlerWnd",
      "SetSelHandlerFrg",
      "GetFrgType",
      "GetFrgInversion",
      "GetAspectMode",
      "GetAspectValue",
      "GetTextFrgFont",
      "GetTextFrgTextLength",
      "GetTextFrgText",
      "GetLineFrgWidth",
      "GetLineFrgStyle",
      "GetLineFrgHV",
      "GetPolygonFrgFillMode",
      "SetDefFrgType",
      "SetDefFrgInversion",
      "SetAspect",
      "SetDefTextFrgData",
      "SetDefLineFrgData",
      "SetDefPolygonFrgData",
      "BeginSelectFrg",
      "EndSelectFrg",
      "DeleteSelHandler",
      "InitAutoScroll",
      "TerminateAutoScroll",
      "DNotMoveFrg",
      "HideSelectionEdges"}},
    {"statusBar",
     {"RegisterSBSource", "SetSBMessage", "DeleteSBMessage", "UnregisterSBSource", "FlushStatusBarBuffer"}},
    {"imageWnd",
     {"CreateNewImageExEx", "RefreshImage", "CorrectVideoOption", "UpdateImageWindow", "GetImageDrawContext",
      "GetImageFragPaintStruct", "GetImageFrg", "SetImageFrg", "FreeImageFrg", "InvalidateFastRect",
      "InvalidateFastRgn", "SearchWAImageWnd", "CopyActiveImageToClipboard", "GetImageOrg", "ProcessImageFrg",
      "AlignToGridAndGuides", "AlignToGridAndGuidesRect"}},
    {"document",
     {"GetImageObj",       "AddRefObj",        "ReleaseObj",        "GetObjWA",        "GetObjSrcWA",
      "SetObjWA",          "SetObjSrcWA",      "UpdateObjBackup",   "UndoObj",         "RedoObj",
      "InvalidateObjRect", "GetObjFileName",   "GetObjSaveOptions", "SetObjDirtyFlag", "IsFlattenedImage",
      "ConvertDocToRGB",   "ConvertDocToGray", "GetNumberOfLayers", "GetDocSize",      "SetDocSize",
      "DuplicateDocument", "CloseDocument",    "GetActiveLayer",    "CanResizeLayer",  "ResizeLayerTo",
      "GetLayerRect",      "GetLayerOffset",   "GetLayerImageWA",   "GetLayerMaskWA",  "SetLayerOffset",
      "SetLayerImageWA",   "SetLayerMaskWA",   "UpdateWindow",      "CreateNewLayer",  "GetLayerPSDFlags",
      "GetDocBackground",  "CropDocument"}},
    {"errorOut", {"ErrorMessageBox", "-"}},
    {"winMenu", {"-", "-", "-"}},
    {"services",
     {"OpenProgressIndicator1", "ProcessAbortProc", "CloseProgressIndicator", "UpdateToolBar",
      "GetProfileInt", "GetProfileString", "WriteProfileInt", "WriteProfileString", "UpdateSelectBar",
      "Tablet_GetPressure", "Tablet_EmptyPacketQueue", "GetBackgroundColor", "GetForegroundColor",
      "SetBackgroundColor", "SetForegroundColor", "UpdateDocViewerDialogs"}},
};

// Looks up the address a recorded call should carry. An unknown table name makes at() throw, which
// fails the test.
const void *InterfaceOf(const KV_SITE &site, const std::string &table) {
    const std::map<std::string, const void *> fields = {{"app", site.app},
                                                        {"dialogs", site.dialogs},
                                                        {"selHandler", site.selHandler},
                                                        {"statusBar", site.statusBar},
                                                        {"imageWnd", site.imageWnd},
                                                        {"document", site.document},
                                                        {"errorOut", site.errorOut},
                                                        {"winMenu", site.winMenu},
                                                        {"services", site.services}};
    return fields.at(table);
}

class HostForwardTest : public ::testing::Test {
protected:
    // The recorder's state is global and has to be emptied, while host_ is built anew for each
    // test.
    void SetUp() override {
        g_hits.clear();
        g_answers.clear();
    }
    KV_SITE *Site() { return &host_.site; }
    const void *Document() { return host_.site.document; }
    // Because each test has its own host, a test may replace single slots in the tables without
    // putting them back.
    RecordingHost host_;
};

TEST_F(HostForwardTest, EveryExportReachesItsSlotWithItsArgumentsInOrder) {
    size_t exports = 0;
    for (const TableCase &table : kTables) {
        for (size_t position = 0; position < table.slots.size(); ++position) {
            const std::string name = table.slots[position];
            if (name == "-")
                continue;
            // Counts the names that are not "-", for the comparison with the map at the end.
            ++exports;
            const auto caller = kForwardingExports.find("VX" + name);
            ASSERT_NE(caller, kForwardingExports.end()) << name;
            g_hits.clear();
            const Outcome outcome = caller->second(Site());
            // Must stop the test here, since the lines below read the first hit. Exactly one call
            // also rules out an export that asks the host for something on the side.
            ASSERT_EQ(g_hits.size(), 1u) << name;
            EXPECT_EQ(g_hits[0].iface, InterfaceOf(host_.site, table.table)) << name;
            EXPECT_EQ(g_hits[0].position, int(position)) << name;
            EXPECT_EQ(g_hits[0].args, outcome.args) << name;
            // Results come back whole: points and sizes with both halves.
            Flat expected;
            // A void export leaves the result empty, and the expected list then stays empty too.
            if (!outcome.result.empty()) {
                const intptr_t n = 1000 + intptr_t(position);
                // These follow Make's pattern for the result type: GetImageOrg at position 13
                // gives {1013, -1013} and GetDocSize at 18 gives {1018, 2036}. A new export that
                // returns a point or a size has to be added to this choice.
                expected = name == "GetImageOrg" || name == "GetLayerOffset" ? Flat{n, -n}
                           : name == "GetDocSize"                            ? Flat{n, 2 * n}
                                                                             : Flat{n};
            }
            EXPECT_EQ(outcome.result, expected) << name;
        }
    }
    // Each listed name was found in the map, so equal counts mean that the map holds no export the
    // tables leave out.
    EXPECT_EQ(exports, kForwardingExports.size());
}

TEST_F(HostForwardTest, NewImagesPassTheirFixedValues) {
    void *wa = Make<void *>(77);
    VXCreateNewImage(Site(), wa);
    VXCreateNewImageEx(Site(), wa, 5, 6, 7);
    const void *images = host_.site.imageWnd;
    // Both exports end in slot 0, CreateNewImageExEx. The short form fills in 0, 0, 1, 0 after the
    // work area; the longer one passes on its 5, 6, 7 and adds only the last 0.
    EXPECT_EQ(g_hits, (std::vector<Hit>{{images, 0, {77, 0, 0, 1, 0}}, {images, 0, {77, 5, 6, 7, 0}}}));
    g_hits.clear();
    VXResetObjSource(Site(), Make<void *>(9));
    // Resetting the source is SetObjSrcWA, slot 6, with a null work area and 0.
    EXPECT_EQ(g_hits, (std::vector<Hit>{{Document(), 6, {9, 0, 0}}}));
}

TEST_F(HostForwardTest, PreviewsAreAcceptedAndIgnored) {
    // The exports can be called with or without their values and answer 1 either way, without a
    // call to the host.
    EXPECT_EQ(VXSetPreview(Site(), 1, 2, 3), 1);
    EXPECT_EQ(VXSetPreview(Site()), 1);
    VXDeletePreview(Site(), 4);
    EXPECT_TRUE(g_hits.empty());
}

// Captures the progress text, which lives only during the call.
std::string g_progressText;
int CaptureProgress(KV_HOSTSERVICES *, const char *text) {
    g_progressText = text;
    return 1;
}

TEST_F(HostForwardTest, ProgressTextComesFromTheModulesStrings) {
    const std::string path = std::string(LACEWYN_BIN_DIR) + "/kvapi_test_tools.so";
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    // Replaces the recording slot, which would keep only the pointer and not the text behind it.
    host_.servicesTable.OpenProgressIndicator1 = &CaptureProgress;
    // 0x10000 + 104 loses its upper bits and becomes 104, the string the next line expects. The 1
    // is CaptureProgress's answer handed back.
    EXPECT_EQ(VXOpenProgressIndicator(Site(), module, 0x10000 + 104), 1); // the id keeps 16 bits
    EXPECT_EQ(g_progressText, "Blurring...");
    VXOpenProgressIndicator(Site(), module, 9999);
    // An id without a string still opens the indicator, with empty text: the capture held
    // "Blurring..." before, so the slot must have been called again.
    EXPECT_EQ(g_progressText, "");
    dlclose(module);
}

TEST_F(HostForwardTest, DocumentExportsReleaseTheObjectTheyGot) {
    struct Case {
        const char *name;
        std::function<intptr_t(KV_SITE *)> call;
        // Position of the document slot that does the work between getting the object and
        // releasing it.
        int operation;
        Flat operationArgs;
        intptr_t answer;
    };
    QWidget *window = Make<QWidget *>(5);
    // With window 5, slot 0 answers the object 1000, which is the first argument of each operation
    // and of the release in slot 2. Most rows return the operation's own answer, such as 1003 from
    // slot 3. The last two return 1002, which is the answer of the release.
    const Case cases[] = {
        {"GetImageWA", [&](KV_SITE *s) { return intptr_t(VXGetImageWA(s, window, 1)); }, 3, {1000, 1}, 1003},
        {"Undo", [&](KV_SITE *s) { return intptr_t(VXUndo(s, window)); }, 8, {1000}, 1008},
        {"Redo", [&](KV_SITE *s) { return intptr_t(VXRedo(s, window)); }, 9, {1000}, 1009},
        {"UpdateBackup",
         [&](KV_SITE *s) { return intptr_t(VXUpdateBackup(s, window, Make<const char *>(3))); },
         7,
         {1000, 3},
         1007},
        {"SetImageDirtyFlag",
         [&](KV_SITE *s) { return intptr_t(VXSetImageDirtyFlag(s, window, 1)); },
         13,
         {1000, 1},
         1002},
        {"SetImageWA",
         [&](KV_SITE *s) { return intptr_t(VXSetImageWA(s, window, Make<void *>(4), 5)); },
         5,
         {1000, 4, 5},
         1002},
    };
    for (const Case &c : cases) {
        g_hits.clear();
        // Takes back the null object set at the end of the previous round.
        g_answers.clear();
        EXPECT_EQ(c.call(Site()), c.answer) << c.name;
        EXPECT_EQ(g_hits, (std::vector<Hit>{{Document(), 0, {5}},
                                            {Document(), c.operation, c.operationArgs},
                                            {Document(), 2, {1000}}}))
            << c.name;
        // A window without a document object: 0 at once.
        g_hits.clear();
        // Slot 0 now answers null. One hit in total means that neither the operation nor the
        // release is called with a null object.
        g_answers[{Document(), 0}] = 0;
        EXPECT_EQ(c.call(Site()), 0) << c.name;
        EXPECT_EQ(g_hits.size(), 1u) << c.name;
    }
}

TEST_F(HostForwardTest, ImageRectNeedsAnImageWindowWithAWorkArea) {
    // Filled with -1 to show that a refused call leaves the rectangle alone.
    RECT rect{-1, -1, -1, -1};
    // Slot 6 of app is IsImageWnd, so the window is not an image window here.
    g_answers[{host_.site.app, 6}] = 0;
    EXPECT_EQ(VXGetImageRect(Site(), nullptr, &rect), 0);
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(rect.bottom, -1);
    g_answers.clear();
    EXPECT_EQ(VXGetImageRect(Site(), nullptr, nullptr), 0);
    // Slot 3 is GetObjWA: an image window, but without a work area.
    g_answers[{Document(), 3}] = 0;
    EXPECT_EQ(VXGetImageRect(Site(), nullptr, &rect), 0);
    // Has to be a real work area, because its size is read: 30 by 20 gives the rectangle {0, 0,
    // 30, 20}. The usual answer, 1003, is not a pointer that can be followed.
    g_answers[{Document(), 3}] = reinterpret_cast<intptr_t>(WACreate(WA_RGB, 30, 20, nullptr)); // released
    EXPECT_EQ(VXGetImageRect(Site(), nullptr, &rect), 1);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 30);
    EXPECT_EQ(rect.bottom, 20);
}

// ---- Selection handlers: the host sees adapters; the caller's callbacks see the site.

std::vector<std::string> g_selCalls;
// The callbacks log the sum of what they got. With value 1, user 100, second 2 and third 3 this is
// "A106", so the caller's user value must have come through. Their answers 11, 13 and 14 differ so
// that mixed-up callbacks show.
intptr_t SelA(KV_SITE *, intptr_t value, intptr_t user, intptr_t second, intptr_t third) {
    g_selCalls.push_back("A" + std::to_string(value + user + second + third));
    return 11;
}
intptr_t SelC(KV_SITE *, intptr_t value, intptr_t user) {
    g_selCalls.push_back("C" + std::to_string(value + user));
    return 13;
}
intptr_t SelD(KV_SITE *, intptr_t value, intptr_t user) {
    g_selCalls.push_back("D" + std::to_string(value + user));
    return 14;
}

const KV_SELHANDLERREC *g_record = nullptr;
// Stands in for the host's creation slot. It copies the record so that the test can call the
// adapters after VXCreateSelHandler has returned, whatever has become of the original by then.
void *KeepRecord(KV_HOSTSELHANDLER *, const KV_SELHANDLERREC *record) {
    static KV_SELHANDLERREC copy;
    copy = *record;
    g_record = &copy;
    return Make<void *>(4242);
}

TEST_F(HostForwardTest, SelectionHandlerAdaptersCallTheCallersCallbacksOnce) {
    host_.selHandlerTable.CreateSelHandler = &KeepRecord;
    // The second round leaves out D, whose adapter must work without a callback because it also
    // ends the block's life.
    for (const bool withD : {true, false}) {
        g_selCalls.clear();
        // The 100 at the end is the user value that the callbacks add to their sums.
        const KV_SELHANDLERDESC descriptor{Make<QWidget *>(8),      &SelA, nullptr, &SelC,
                                           withD ? &SelD : nullptr, 100};
        EXPECT_EQ(VXCreateSelHandler(Site(), &descriptor), Make<void *>(4242));
        ASSERT_NE(g_record, nullptr);
        EXPECT_EQ(g_record->window, descriptor.window);
        void *handler = Make<void *>(4242);
        // The host passes the record's block where the caller's callback expects its user value.
        // The adapter finds the callback, the site and the 100 through that block.
        EXPECT_EQ(g_record->a(handler, 1, g_record->block, 2, 3), 11);
        EXPECT_EQ(g_record->b(handler, 1, g_record->block, 2), 0); // no B: skipped
        EXPECT_EQ(g_record->c(handler, 1, g_record->block), 13);
        // Has to be the last adapter called in a round, since the block the others depend on is
        // gone afterwards. It is called without a D as well, for the same release.
        EXPECT_EQ(g_record->d(handler, 1, g_record->block), withD ? 14 : 0); // frees the block
        EXPECT_EQ(g_selCalls, withD ? (std::vector<std::string>{"A106", "C101", "D101"})
                                    : (std::vector<std::string>{"A106", "C101"}));
    }
}

// ---- The window's draw context.

Flat g_invalidated;
// Copies the rectangle during the call, because Record keeps only its address, and then records
// the call at position 10 as the usual slot would. A null rectangle leaves g_invalidated empty.
int CaptureInvalidated(KV_HOSTDOCUMENT *self, void *object, const RECT *rect, intptr_t value, int fast) {
    g_invalidated.clear();
    if (rect)
        Flatten(g_invalidated, *rect);
    return Record<int>(At(self, 10), object, rect, value, fast);
}

class DrawContextTest : public HostForwardTest {
protected:
    void SetUp() override {
        // Has to come first: it clears g_answers, and the draw context set below would be lost.
        HostForwardTest::SetUp();
        image_ = new KvWA2000::WA(WA_RGB, 40, 30);
        context_ = WACreateDrawContext(image_, nullptr);
        ASSERT_NE(context_, nullptr);
        // The window shows the work area at twice its size.
        context_->SetXF(KVXFORM(RECT{0, 0, 80, 60}, RECT{0, 0, 40, 30}), 0);
        // Slot 4 of imageWnd is GetImageDrawContext, so the exports now get this real context
        // instead of the number 1004.
        g_answers[{host_.site.imageWnd, 4}] = reinterpret_cast<intptr_t>(context_);
    }
    void TearDown() override {
        // The context was created on the image, so it goes before the image is released.
        delete context_;
        image_->Release();
    }
    KvWA2000::WA *image_ = nullptr;
    KV_DRAWCONTEXT *context_ = nullptr;
};

TEST_F(DrawContextTest, PointsAndRectanglesMapAsTheContextDoes) {
    for (int rounding : {0, 16}) {
        POINT point{21, 9}, expected{21, 9};
        // The expected values come from the context itself, so the test fixes that the exports
        // agree with it and does not repeat its rounding rules.
        context_->ClientToWA(expected, rounding);
        EXPECT_EQ(VXClientToWA(Site(), nullptr, &point, rounding), 1);
        EXPECT_EQ(std::make_pair(point.x, point.y), std::make_pair(expected.x, expected.y));
        // Guards against a mapping that does nothing, in which case both points would stay at 21
        // and still be equal.
        EXPECT_LT(point.x, 21); // the window shows the work area enlarged
        // Goes on from the mapped point, so this checks the way back with the same rounding.
        context_->WAToClient(expected, rounding);
        EXPECT_EQ(VXWAToClient(Site(), nullptr, &point, rounding), 1);
        EXPECT_EQ(std::make_pair(point.x, point.y), std::make_pair(expected.x, expected.y));

        RECT rect{3, 5, 11, 13}, expectedRect{3, 5, 11, 13};
        context_->ClientToWARect(expectedRect, rounding);
        EXPECT_EQ(VXClientToWARect(Site(), nullptr, &rect, rounding), 1);
        EXPECT_EQ(std::make_pair(rect.left, rect.bottom),
                  std::make_pair(expectedRect.left, expectedRect.bottom));
        context_->WAToClientRect(expectedRect, rounding);
        EXPECT_EQ(VXWAToClientRect(Site(), nullptr, &rect, rounding), 1);
        EXPECT_EQ(std::make_pair(rect.right, rect.top), std::make_pair(expectedRect.right, expectedRect.top));
    }
    // Without a draw context nothing moves.
    g_answers[{host_.site.imageWnd, 4}] = 0;
    POINT still{21, 9};
    EXPECT_EQ(VXClientToWA(Site(), nullptr, &still, 0), 0);
    EXPECT_EQ(still.x, 21);
}

TEST_F(DrawContextTest, InvalidatingMapsTheCornersAndMarksTheImageDirty) {
    const RECT rect{10, 20, 30, 40};
    POINT topLeft{10, 20}, bottomRight{30, 40};
    // The corners are mapped one by one with rounding 16, the way the export is expected to do it.
    context_->ClientToWA(topLeft, 16);
    context_->ClientToWA(bottomRight, 16);
    struct Case {
        const RECT *rect;
        int fast;
    };
    host_.documentTable.InvalidateObjRect = &CaptureInvalidated;
    // A rectangle, no rectangle, and the fast form. The first two differ only in the rectangle,
    // the first and last only in the export and its flag.
    for (const Case &c : {Case{&rect, 0}, Case{nullptr, 0}, Case{&rect, 1}}) {
        g_hits.clear();
        const int answer = c.fast ? VXInvalidateFastImageRect(Site(), Make<QWidget *>(3), c.rect, 7)
                                  : VXInvalidateImageRect(Site(), Make<QWidget *>(3), c.rect, 7);
        // The answer of the final release, slot 2, and not that of the invalidation.
        EXPECT_EQ(answer, 1002);
        // draw context, object, invalidate, (dirty flag: object, set, release), release
        ASSERT_EQ(g_hits.size(), 7u);
        EXPECT_EQ(g_hits[2].position, 10);
        // The recorded arguments are the object, the rectangle's address, the value and the fast
        // flag, in this order.
        EXPECT_EQ(g_hits[2].args[0], 1000);
        EXPECT_EQ(g_hits[2].args[2], 7);
        EXPECT_EQ(g_hits[2].args[3], c.fast);
        // Only null or not null is compared: the host gets a mapped rectangle and not the
        // caller's, so the address itself says nothing.
        EXPECT_EQ(g_hits[2].args[1] != 0, c.rect != nullptr);
        if (c.rect) {
            // Top and bottom change places: top comes from the corner at y 40 and bottom from the
            // corner at y 20, while left and right keep their order.
            EXPECT_EQ(g_invalidated, (Flat{topLeft.x, bottomRight.y, bottomRight.x, topLeft.y}));
        }
        // Marks the object 1000 as dirty with flag 1, in all three cases and after the
        // invalidation at index 2.
        EXPECT_EQ(g_hits[4], (Hit{Document(), 13, {1000, 1}}));
    }
}

} // namespace
