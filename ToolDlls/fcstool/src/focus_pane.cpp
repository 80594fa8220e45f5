// The focus tool's pane: the strength as a number and on a slider; a burst of changes asks for one
// preview.
#include "focus_instance.h"

#include <fcstool/focus_step.h>
#include <kvapi_panes.h>
#include <kvapi_preview.h>
#include <panekit/pane_controls.h>
#include <platform/module/module_strings.h>
#include <platform/win32/dialogs/dialog_template.h>
#include <platform/win32/dialogs/messages.h>

#include <QAbstractSlider>
#include <QSignalBlocker>
#include <QWidget>

#define FCSTOOL_EXPORT extern "C" __attribute__((visibility("default")))

using namespace platform::win32;

namespace fcstool {

namespace {

// These must equal the ids given in FocusTemplate, since the controls are found by them.
enum : int { kStrengthField = 1002, kSlider = 1006 };
enum : uint32_t { kRefreshMessage = 1037, kSetStrengthMessage = 1038 };

// Lays out the child pane. Texts that no code addresses carry 0xFFFF; the slider's left end, the
// negative strengths, is the sharpening side.
std::vector<uint8_t> FocusTemplate() {
    using panekit::TemplateControl;
    return panekit::PaneTemplate(u"Focus parameters", 136, 48,
                                 {TemplateControl(999, u"STATIC", 4, 6, 30, 8, u"&Focus:"),
                                  TemplateControl(kStrengthField, u"KV_EDTINTUPDN32", 36, 4, 40, 12),
                                  TemplateControl(0xFFFF, u"STATIC", 80, 6, 50, 8, u"(-255..255)"),
                                  TemplateControl(0xFFFF, u"STATIC", 4, 22, 24, 8, u"Sharp"),
                                  TemplateControl(0xFFFF, u"STATIC", 64, 22, 8, 8, u"0"),
                                  TemplateControl(0xFFFF, u"STATIC", 106, 22, 26, 8, u"Smooth"),
                                  TemplateControl(kSlider, u"msctls_trackbar32", 4, 32, 128, 14)});
}

const uint8_t *FocusTemplateBytes(uint32_t *size) {
    // Built on the first call and kept, so the pointer handed out stays valid after the function
    // returns.
    static const std::vector<uint8_t> bytes = FocusTemplate();
    *size = static_cast<uint32_t>(bytes.size());
    return bytes.data();
}

const platform::KvModuleDialog kPaneTemplates[] = {{"#100", &FocusTemplateBytes}};

// The second numbers are module strings of the same number, which hold the help ids.
const panekit::HelpPair kHelp[] = {{kStrengthField, 11200}, {kSlider, 11201}};

void MoveSlider(QWidget *slider, int32_t value) {
    if (auto *bar = qobject_cast<QAbstractSlider *>(slider))
        bar->setValue(value);
}

// Posts one refresh however many changes come before it is handled.
void PostRefresh(QWidget *window, FocusInstanceData *data) {
    // The flag stays set until kRefreshMessage is handled, so ten quick changes lead to one
    // preview.
    if (data->refreshPosted || !window)
        return;
    // A failed post leaves the flag at 0, and the next change tries again.
    data->refreshPosted = PostMessage(window, kRefreshMessage, 0, 0) ? 1 : 0;
}

} // namespace

} // namespace fcstool

using namespace fcstool;

KV_EXPORT_MODULE_DIALOGS(kPaneTemplates);

// Keeps the field, the slider and data->strength in step. Typing goes through kSetStrengthMessage,
// while the slider stores its value directly; both ask for previews through PostRefresh. Answers 1
// for a message it has dealt with and 0 otherwise.
FCSTOOL_EXPORT intptr_t FocusDlgProc(KV_SITE *site, QWidget *window, void *block, uint32_t message,
                                     uintptr_t wParam, intptr_t lParam) {
    KV_TOOL *tool = panekit::ToolOfBlock(block);
    FocusInstanceData *data = tool ? FocusData(site, tool) : nullptr;
    if (!data)
        return 0;
    // Reads data->pane at the time of the call, so in kKvPaneShown it already uses the pane found
    // just before. Looking up controls before that assignment would use the wrong id shift.
    auto item = [&](int id) { return panekit::PaneControl(site, window, data->pane, id); };
    switch (message) {
    case kKvPaneShown: {
        data->pane = panekit::PaneOfBlock(site, window, block);
        data->paneWindow = window;
        panekit::SetFieldText(item(kStrengthField), QString::number(data->strength));
        SendMessage(item(kStrengthField), panekit::kSetRangeMessage, static_cast<uintptr_t>(-kMaxStrength),
                    kMaxStrength);
        if (auto *slider = qobject_cast<QAbstractSlider *>(item(kSlider))) {
            // Setting the range and the position would otherwise send change signals although the
            // user has changed nothing.
            const QSignalBlocker quiet(slider);
            slider->setRange(-kMaxStrength, kMaxStrength);
            slider->setProperty("tickInterval", 64);
            slider->setValue(data->strength);
        }
        return 1;
    }
    case kKvPaneHidden:
        data->pane = nullptr;
        data->paneWindow = nullptr;
        return 1;
    case kSetStrengthMessage: {
        // The strength travels as 16 bits and is read back with its sign: -12 arrives as 65524 and
        // becomes -12 again.
        const int32_t strength = ClampStrength(static_cast<int16_t>(wParam));
        // Compared before the new value is stored, as the test below would otherwise find no
        // change.
        const bool changed = strength != data->strength;
        data->strength = strength;
        MoveSlider(item(kSlider), strength);
        // A sender that passes 0 as lParam sets the strength without a preview.
        if (lParam != 0 && changed)
            PostRefresh(window, data);
        return 1;
    }
    case kRefreshMessage:
        // Cleared before the refresh, so a change that comes in while the preview runs can post
        // another one.
        data->refreshPosted = 0;
        VXPreview_Refresh(site, tool);
        return 1;
    case WM_COMMAND: {
        auto *field = reinterpret_cast<QWidget *>(lParam);
        if (panekit::TemplateId(site, data->pane, field) != kStrengthField)
            return 0;
        // Text that is no number, such as an empty field or a lone minus sign while typing, is
        // passed over and the old strength stays.
        if (HighWord(wParam) == EN_CHANGE)
            if (const std::optional<int32_t> number = panekit::FieldNumber(field))
                VXSendMessageToPane(site, data->pane, kSetStrengthMessage,
                                    static_cast<uint16_t>(static_cast<int16_t>(*number)), 1);
        return 1;
    }
    case WM_HSCROLL: {
        auto *slider = qobject_cast<QAbstractSlider *>(reinterpret_cast<QWidget *>(lParam));
        const uint16_t code = LowWord(wParam);
        // Codes from TB_ENDTRACK on are answered without reading the slider.
        if (!slider || code >= TB_ENDTRACK)
            return 1;
        // Stored before the field's text is set: should the new text raise EN_CHANGE, the strength
        // found there is already equal and no second refresh is asked for.
        data->strength = ClampStrength(slider->value());
        panekit::SetFieldText(item(kStrengthField), QString::number(data->strength));
        // While the thumb is dragged only the number follows; the preview waits for a code other
        // than TB_THUMBTRACK.
        if (code != TB_THUMBTRACK)
            PostRefresh(window, data);
        return 1;
    }
    case WM_HELP:
        return panekit::ShowControlHelp(site, FcstoolModule(), data->pane,
                                        reinterpret_cast<QWidget *>(lParam), kHelp)
                   ? 1
                   : 0;
    default:
        return 0;
    }
}
