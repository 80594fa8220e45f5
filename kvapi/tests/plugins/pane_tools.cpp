// A tool library with pane tuners for the pane tests: the system container "##vx_Area_Type",
// three tools with two pane tuners each, one with a hook tuner, one whose panes overflow the
// frame. Its pane procedures log what they receive; PaneTestState steers them.
#include <kvapi_panes.h>
#include <kvapi_tuners.h>
#include <platform/module/module_strings.h>
#include <platform/win32/dialogs/dialog_template.h>
#include <platform/win32/dialogs/messages.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QThread>

#include "pane_tools.h"

// Registers a container and six tools whose panes and hook record what reaches them and give
// answers a test can partly set. ToolEntryPoint passes records that name the rest by number:
// strings for tool names and exported procedures, "#" plus a number for a dialog template. A test
// fetches the shared gState through PaneTestStateOf, sets its switches, and afterwards reads the
// log that the procedures fill through Log.
#define TOOL_EXPORT extern "C" __attribute__((visibility("default")))

using namespace platform::win32;

namespace {

PaneTestState gState;

// Pane descriptors refer to entries 300 to 303 by number, and each spells an exported procedure
// below, so renaming a procedure means changing its string as well.
const platform::KvModuleString kStrings[] = {
    {100, "##vx_Area_Type"}, {110, "PaneBlur"},     {112, "Pane &Blur"},   {120, "PaneMosaic"},
    {130, "PaneScatter"},    {140, "PaneWide"},     {150, "PaneHooked"},   {160, "PaneFilter"},
    {200, "PaneHelp"},       {300, "AreaPaneProc"}, {301, "ToolPaneProc"}, {302, "HookTunerProc"},
    {303, "FilterPaneProc"},
};

DialogItem Control(uint16_t id, std::u16string cls, int16_t x, int16_t y, int16_t cx, int16_t cy,
                   uint32_t style = 0, std::u16string text = u"") {
    DialogItem item;
    // These are the Win32 child and visible styles; a caller can add bits but not drop these two.
    item.style = 0x50000000u | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    item.className = std::move(cls);
    item.text = std::move(text);
    return item;
}

std::vector<uint8_t> Template(std::u16string caption, int16_t cy, const std::vector<DialogItem> &items) {
    DialogDescription d;
    d.style = 0x40000000u;
    d.cx = 120;
    d.cy = cy;
    d.caption = std::move(caption);
    DialogTemplateWriter writer(d);
    for (const DialogItem &item : items)
        writer.Item(item);
    return writer.Bytes();
}

// Each Make gets an instantiation with a static vector of its own, filled on the first call. Later
// calls answer the same pointer, so the caller must not free it.
template <std::vector<uint8_t> (*Make)()> const uint8_t *Bytes(uint32_t *size) {
    static const std::vector<uint8_t> bytes = Make();
    *size = uint32_t(bytes.size());
    return bytes.data();
}

std::vector<uint8_t> AreaTemplate() {
    return Template(u"Area", 20,
                    {Control(10, u"STATIC", 4, 4, 40, 10, 0, u"Area:"), Control(11, u"EDIT", 50, 4, 40, 12)});
}
std::vector<uint8_t> SizeTemplate() {
    return Template(
        u"Size", 24,
        {Control(20, u"msctls_trackbar32", 4, 4, 60, 14), Control(21, u"EDIT", 70, 4, 30, 12, 0x80, u"5")});
}
std::vector<uint8_t> OptionsTemplate() {
    return Template(u"", 30,
                    {Control(30, u"BUTTON", 4, 4, 60, 10, 3, u"Smooth"), Control(31, u"EDIT", 4, 16, 30, 12),
                     Control(32, u"BUTTON", 70, 4, 40, 14, 0, u"Reset")});
}
// Places ten labels to a row, 10 units apart across and 8 down. For 56 items the last has i = 55
// and sits at x = 50, y = 40; the height is 56 / 10 * 8 + 8 = 48. The callers' ids, 1000 to 1055
// and 2000 to 2199, do not overlap, which keeps the two panes of the wide tool apart.
std::vector<uint8_t> ManyTemplate(int count, uint16_t firstId) {
    std::vector<DialogItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(
            Control(uint16_t(firstId + i), u"STATIC", int16_t(i % 10 * 10), int16_t(i / 10 * 8), 8, 8));
    return Template(u"Many", int16_t(count / 10 * 8 + 8), items);
}
std::vector<uint8_t> FiftySix() {
    return ManyTemplate(56, 1000);
}
std::vector<uint8_t> TwoHundred() {
    return ManyTemplate(200, 2000);
}

// A filter's pane of the dialog-control library's own controls.
std::vector<uint8_t> FilterTemplate() {
    return Template(u"Emboss parameters", 40,
                    {Control(107, u"KV_EDTINTUPDN32", 40, 4, 40, 12),
                     Control(104, u"KV_CTLS32", 40, 20, 60, 60),
                     Control(1008, u"KV_SELECTANGLE", 4, 4, 30, 30)});
}

// Sorted by name.
const platform::KvModuleDialog kDialogs[] = {
    {"#500", &Bytes<AreaTemplate>}, {"#501", &Bytes<SizeTemplate>}, {"#502", &Bytes<OptionsTemplate>},
    {"#503", &Bytes<TwoHundred>},   {"#504", &Bytes<FiftySix>},     {"#505", &Bytes<FilterTemplate>},
};

const uint32_t kKindZeroCaps[5] = {0, 0, 0, 0, 0};
const uint32_t kContainerCaps[5] = {4, 4, 4, 4, 4};
const KV_TOOLPARAMDESC kToolParam = {1, 0, 12, 1, 0, 0, 0};
const KV_TOOLPARAMDESC *const kContainerParams[] = {&kToolParam, nullptr};

const KV_TOOLDLGDESC kAreaPane = {1, 0, 1, 300, 500, 0};
const KV_TOOLDLGDESC kSizePane = {1, 0, 1, 301, 501, 0};
const KV_TOOLDLGDESC kOptionsPane = {2, 0, 1, 301, 502, 0};
const KV_TOOLDLGDESC kFiftySixPane = {1, 0, 1, 301, 504, 0};
const KV_TOOLDLGDESC kTwoHundredPane = {2, 0, 1, 301, 503, 0};
// Unlike the panes it has 0 as its third number, and its fifth, 4, matches no template in
// kDialogs.
const KV_TOOLDLGDESC kHookTuner = {3, 0, 0, 302, 4, 0};
const KV_TOOLDLGDESC kFilterPane = {1, 0, 1, 303, 505, 0};
const KV_TOOLDLGDESC *const kFilterDialogs[] = {&kFilterPane, nullptr};
const KV_TOOLDLGDESC *const kContainerDialogs[] = {&kAreaPane, nullptr};
const KV_TOOLDLGDESC *const kToolDialogs[] = {&kSizePane, &kOptionsPane, nullptr};
const KV_TOOLDLGDESC *const kWideDialogs[] = {&kFiftySixPane, &kTwoHundredPane, nullptr};
const KV_TOOLDLGDESC *const kHookedDialogs[] = {&kSizePane, &kHookTuner, nullptr};

// Both vectors grow together, so entry i of threads belongs to entry i of calls. A
// QCoreApplication must exist, and calls must not overlap, as gState has no lock. An entry holds
// no tool, so equal keys of different tools look alike.
void Log(int key, uint32_t message, uintptr_t wParam) {
    gState.calls.push_back(
        {key, message, wParam, QThread::currentThread() == QCoreApplication::instance()->thread()});
    gState.threads.push_back(QThread::currentThread());
}

} // namespace

KV_EXPORT_MODULE_STRINGS(kStrings);
KV_EXPORT_MODULE_DIALOGS(kDialogs);

// The pointer leads to the live object, so a changed switch acts on the next message.
TOOL_EXPORT PaneTestState *PaneTestStateOf() {
    return &gState;
}

TOOL_EXPORT intptr_t PaneHelp(KV_SITE *, int, void *) {
    return -1;
}

TOOL_EXPORT intptr_t ToolPaneProc(KV_SITE *site, QWidget *window, void *block, uint32_t message,
                                  uintptr_t wParam, intptr_t lParam) {
    auto *tuner = static_cast<KV_TUNERBLOCK *>(block);
    Log(tuner->key, message, wParam);
    if (message == WM_COMMAND && HighWord(wParam) == EN_CHANGE) {
        auto *edit = reinterpret_cast<QLineEdit *>(lParam);
        ++gState.editChanges;
        // Text that is no number reads as 0. With clampTo at 50, an entered 73 becomes 50; if that
        // brings another EN_CHANGE, 50 is not above 50 and the exchange ends.
        if (edit->text().toInt() > gState.clampTo)
            edit->setText(QString::number(gState.clampTo));
        return 1;
    }
    if (message == kPaneTestCloseSelf) {
        // Closes the pane from within its own procedure. The key is then read from the block
        // again, not from a saved copy, so the test can see that the block was still readable.
        VXCloseTuner(site, tuner->tool, tuner->key);
        // The block stays valid until this procedure returns.
        gState.keyAfterClose = tuner->key;
        return 1;
    }
    if (message == WM_CLOSE)
        return gState.refuseClose;
    (void)window;
    // 7 differs from the fixed answer 1 and the default 0, so a test can tell that the ping's own
    // answer came back.
    return message == kPaneTestPing ? 7 : 0;
}

TOOL_EXPORT intptr_t AreaPaneProc(KV_SITE *site, QWidget *window, void *block, uint32_t message,
                                  uintptr_t wParam, intptr_t lParam) {
    return ToolPaneProc(site, window, block, message, wParam, lParam);
}

// Logs only: its controls are the dialog-control library's, no line edits.
TOOL_EXPORT intptr_t FilterPaneProc(KV_SITE *, QWidget *, void *block, uint32_t message, uintptr_t wParam,
                                    intptr_t) {
    Log(static_cast<KV_TUNERBLOCK *>(block)->key, message, wParam);
    return message == WM_COMMAND ? 1 : 0;
}

// The message arrives inside a KV_MSG but goes into the same log as the panes' messages, in order
// of arrival.
TOOL_EXPORT int HookTunerProc(KV_SITE *, const KV_MSG *event, void *block, uint32_t *) {
    Log(static_cast<KV_TUNERBLOCK *>(block)->key, event->message, event->wParam);
    return 2;
}

TOOL_EXPORT int ToolEntryPoint(KV_SITE *site) {
    const KV_TOOLREG container = {
        0, 0, 100, 0, 200, 16, 16, nullptr, nullptr, kContainerCaps, kContainerParams, kContainerDialogs};
    const KV_TOOLREG blur = {0,       0,       110,           0,       200,         0, 16,
                             nullptr, nullptr, kKindZeroCaps, nullptr, kToolDialogs};
    const KV_TOOLREG mosaic = {0,       0,       120,           0,       200,         0, 16,
                               nullptr, nullptr, kKindZeroCaps, nullptr, kToolDialogs};
    const KV_TOOLREG scatter = {0,       0,       130,           0,       200,         0, 16,
                                nullptr, nullptr, kKindZeroCaps, nullptr, kToolDialogs};
    const KV_TOOLREG wide = {0,       0,       140,           0,       200,         0, 16,
                             nullptr, nullptr, kKindZeroCaps, nullptr, kWideDialogs};
    const KV_TOOLREG hooked = {0,       0,       150,           0,       200,           0, 16,
                               nullptr, nullptr, kKindZeroCaps, nullptr, kHookedDialogs};
    const KV_TOOLREG filter = {0,       0,       160,           0,       200,           0, 16,
                               nullptr, nullptr, kKindZeroCaps, nullptr, kFilterDialogs};
    // Registration follows the order of this list, container first. The first nonzero answer ends
    // it and is passed on; tools registered before that are not withdrawn here.
    for (const KV_TOOLREG *reg : {&container, &blur, &mosaic, &scatter, &wide, &hooked, &filter})
        if (const int answer = VXRegisterTool(site, reg))
            return answer;
    return 0;
}
