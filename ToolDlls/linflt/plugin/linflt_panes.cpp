// The three pane procedures of linflt's tools and their templates: kernel size and channel, the
// channel alone, and the emboss angle with the channel.
#include "filter_instance.h"

#include <kvapi_panes.h>
#include <kvapi_preview.h>
#include <kvwa/work_area.h>
#include <panekit/pane_controls.h>
#include <platform/module/module.h>
#include <platform/win32/dialogs/dialog_template.h>
#include <platform/win32/dialogs/messages.h>

#include <QWidget>

#include <algorithm>
#include <string>

// Turns what the user does in a pane into settings of the tool instance, and shows those settings
// in the controls. Each of the three procedures first offers a message to CommonMessage, which
// deals with help, the channel list, showing and hiding, and then handles its own size or angle
// fields. kKvPaneShown has to come before the rest, because it stores the pane handle through
// which controls are found. Edits change the instance and then refresh the preview, while numbers
// written by WriteNumber are flagged so that they are not taken for typing. The entry points reach
// an open pane through RefreshPane and the pane messages.
#define LINFLT_EXPORT extern "C" __attribute__((visibility("default")))

using namespace platform::win32;

namespace linflt {

namespace {

// The templates and the handlers meet only through these numbers, so a control's id must be
// changed in both.
enum : int {
    kChannelList = 104,
    kAngleField = 107,
    kWidthField = 110,
    kHeightField = 111,
    kWidthLimits = 1004,
    kHeightLimits = 1005,
    kAngleSelector = 1008,
};
enum : uint32_t { kEmbossRefresh = 1249 };
constexpr int kChannelStrings = 7000, kChannelCount = 7, kLimitsString = 20015;

using panekit::TemplateControl;

// For labels and frames that no handler looks up.
constexpr uint16_t kNoId = 0xFFFF;

// A label's underlined letter leads to the control that follows it in a dialog template, so each
// label must stay directly before its field. The two limit labels start without text; RefreshPane
// fills them.
std::vector<uint8_t> SizeAndChannelTemplate() {
    return panekit::PaneTemplate(
        u"Filter size and color channel", 136, 65,
        {TemplateControl(kNoId, u"BUTTON", 4, 2, 128, 38, u"Filter size", 7),
         TemplateControl(kNoId, u"STATIC", 10, 14, 40, 8, u"Hori&zontal:"),
         TemplateControl(kWidthField, u"KV_EDTINTUPDN32", 52, 12, 36, 12),
         TemplateControl(kWidthLimits, u"STATIC", 92, 14, 38, 8),
         TemplateControl(kNoId, u"STATIC", 10, 28, 40, 8, u"&Vertical:"),
         TemplateControl(kHeightField, u"KV_EDTINTUPDN32", 52, 26, 36, 12),
         TemplateControl(kHeightLimits, u"STATIC", 92, 28, 38, 8),
         TemplateControl(kNoId, u"STATIC", 4, 48, 40, 8, u"Cha&nnel:"),
         TemplateControl(kChannelList, u"KV_CTLS32", 46, 46, 86, 60, u"#Process Chanel")});
}

std::vector<uint8_t> ChannelTemplate() {
    return panekit::PaneTemplate(u"Color channel", 135, 23,
                                 {TemplateControl(kNoId, u"STATIC", 4, 7, 40, 8, u"Cha&nnel:"),
                                  TemplateControl(kChannelList, u"KV_CTLS32", 46, 5, 86, 60)});
}

// The range text is fixed here, while the field's real range is set in EmbossDlgProc; the two must
// be changed together.
std::vector<uint8_t> EmbossTemplate() {
    return panekit::PaneTemplate(u"Emboss parameters", 136, 76,
                                 {TemplateControl(kNoId, u"STATIC", 4, 6, 30, 8, u"An&gle:"),
                                  TemplateControl(kAngleField, u"KV_EDTINTUPDN32", 36, 4, 36, 12),
                                  TemplateControl(kNoId, u"STATIC", 76, 6, 30, 8, u"(0..360)"),
                                  TemplateControl(kNoId, u"STATIC", 4, 22, 40, 8, u"Cha&nnel:"),
                                  TemplateControl(kChannelList, u"KV_CTLS32", 46, 20, 86, 60),
                                  TemplateControl(kAngleSelector, u"KV_SELECTANGLE", 46, 36, 40, 38)});
}

// Each template function gets its own static vector, built on the first call. The pointer stays
// valid after the return because the vector is never changed or freed while the module is loaded.
template <std::vector<uint8_t> (*Make)()> const uint8_t *Bytes(uint32_t *size) {
    static const std::vector<uint8_t> bytes = Make();
    *size = static_cast<uint32_t>(bytes.size());
    return bytes.data();
}

// Sorted by name.
const platform::KvModuleDialog kDialogs[] = {
    {"#100", &Bytes<SizeAndChannelTemplate>},
    {"#200", &Bytes<ChannelTemplate>},
    {"#300", &Bytes<EmbossTemplate>},
};

// Gives the first of three consecutive help topics: channel, width, height. For mosaic they are
// 12200, 12201 and 12202. The emboss and channel-only panes use topics of their own, and the
// median filter takes the default.
int HelpBase(int32_t code) {
    switch (code) {
    case kAveraging:
        return 11800;
    case kHandDrawing:
        return 11900;
    case kScatter:
        return 12000;
    case kFacetted:
        return 12100;
    case kMosaic:
        return 12200;
    case kGraham:
        return 12400;
    case kOutlining:
        return 12500;
    case kMinimum:
        return 12600;
    case kMaximum:
        return 12700;
    default:
        return 12800;
    }
}

// Put together anew for each message and owns nothing. RefreshPane builds one with a null tool, so
// code it reaches must not use the tool.
struct Pane {
    KV_SITE *site;
    QWidget *window;
    KV_TOOL *tool;
    FilterInstanceData *data;

    QWidget *Item(int id) const { return panekit::PaneControl(site, window, data->pane, id); }
    void Send(uint32_t message, uintptr_t value) const {
        if (data->pane)
            VXSendMessageToPane(site, data->pane, message, value, 0);
    }
    // Writes a number without having it come back as user input. An equal number is left alone, so
    // the text is not rewritten for nothing; a field with no readable number counts as different
    // and is filled.
    void WriteNumber(int id, int32_t value, uint8_t &flag) const {
        QWidget *field = Item(id);
        if (panekit::FieldNumber(field) == value)
            return;
        // The change notice arrives while the text is being set, and the handler sees the flag
        // then. The old value is put back instead of 0, so a write inside another one does not end
        // the outer one's protection early.
        const uint8_t was = std::exchange(flag, uint8_t{1});
        panekit::SetFieldText(field, QString::number(value));
        flag = was;
    }
};

// Without a tool the data pointer is null, and the procedures answer 0 before they touch anything.
Pane PaneOf(KV_SITE *site, QWidget *window, void *block) {
    KV_TOOL *tool = panekit::ToolOfBlock(block);
    return {site, window, tool, tool ? InstanceData(site, tool) : nullptr};
}

// Messages every pane handles; answers 1 when it handled one.
bool CommonMessage(const Pane &p, void *block, uint32_t message, uintptr_t wParam, intptr_t lParam,
                   std::span<const panekit::HelpPair> help, intptr_t *answer) {
    FilterInstanceData *data = p.data;
    *answer = 1;
    switch (message) {
    case WM_HELP:
        *answer = panekit::ShowControlHelp(p.site, LinfltModule(), data->pane,
                                           reinterpret_cast<QWidget *>(lParam), help)
                      ? 1
                      : 0;
        return true;
    case kSetChannelMessage:
        data->channelMode = static_cast<int32_t>(wParam);
        return true;
    case kGreyInputMessage:
        if (QWidget *list = p.Item(kChannelList)) {
            list->setEnabled(wParam == 0);
            // Grey input shows the first entry in a disabled list, but channelMode is kept, so the
            // user's channel is selected again when a color image follows.
            panekit::SelectChannel(list, wParam ? 0 : data->channelMode);
        }
        return true;
    case kKvPaneShown:
        // The handle must be stored first, since Item finds the list through it, and the list must
        // be filled before an entry can be selected.
        data->pane = panekit::PaneOfBlock(p.site, p.window, block);
        panekit::FillChannelList(p.Item(kChannelList), LinfltModule(), kChannelStrings, kChannelCount);
        panekit::SelectChannel(p.Item(kChannelList), data->channelMode);
        return true;
    case kKvPaneHidden:
        // With the handle gone, RefreshPane and the send helpers do nothing, and
        // SmoothSetParameter works out the emboss values itself.
        data->pane = nullptr;
        data->paneWindow = nullptr;
        return true;
    case WM_COMMAND:
        if (panekit::TemplateId(p.site, data->pane, reinterpret_cast<QWidget *>(lParam)) == kChannelList &&
            HighWord(wParam) == CBN_SELCHANGE) {
            data->channelMode = panekit::SelectedChannel(reinterpret_cast<QWidget *>(lParam));
            p.Send(kSetChannelMessage, static_cast<uintptr_t>(data->channelMode));
            // Refreshed last, so that the preview runs with the new channel.
            VXPreview_Refresh(p.site, p.tool);
            return true;
        }
        // The caller looks at the answer only when the message was handled, so the 1 set above has
        // no effect here.
        return false;
    default:
        *answer = 0;
        return false;
    }
}

} // namespace

void RefreshPane(KV_SITE *site, FilterInstanceData *data) {
    if (!data->pane)
        return;
    QWidget *window = data->paneWindow;
    const Pane p{site, window, nullptr, data};
    const bool input = data->input != nullptr;
    for (const auto &[label, field, maximum] : {std::tuple{kWidthLimits, kWidthField, data->maxWidth},
                                                std::tuple{kHeightLimits, kHeightField, data->maxHeight}}) {
        // Only ToolDlgProc sets paneWindow. The other two panes have no size fields and skip this
        // block.
        if (window) {
            char format[32] = {};
            platform::LoadString(LinfltModule(), kLimitsString, format, sizeof format);
            // An image 1000 wide fills in 2 and 250. Without input the maximum is INT32_MAX, which
            // would mean nothing to the user, so the label is emptied.
            const QString text = input ? QString::asprintf(format, 2, maximum) : QString();
            if (QWidget *limits = p.Item(label))
                limits->setProperty("text", text);
            SendMessage(p.Item(field), panekit::kSetRangeMessage, 2, maximum);
        }
    }
    p.Send(kSetWidthMessage, static_cast<uintptr_t>(data->kernelWidth));
    p.Send(kSetHeightMessage, static_cast<uintptr_t>(data->kernelHeight));
    if (input) {
        const int type = data->input->GetType();
        // Types 8 and 32 turn the channel list off, and other types turn it on again. Without
        // input nothing is sent and the list stays as it was.
        p.Send(kGreyInputMessage, type == 8 || type == 32 ? 1 : 0);
    }
}

} // namespace linflt

using namespace linflt;

LINFLT_EXPORT intptr_t ToolDlgProc(KV_SITE *site, QWidget *window, void *block, uint32_t message,
                                   uintptr_t wParam, intptr_t lParam) {
    const Pane p = PaneOf(site, window, block);
    FilterInstanceData *data = p.data;
    if (!data)
        return 0;
    const int base = HelpBase(data->code);
    const panekit::HelpPair help[] = {
        {kChannelList, base}, {kWidthField, base + 1}, {kHeightField, base + 2}};
    intptr_t answer = 0;
    if (CommonMessage(p, block, message, wParam, lParam, help, &answer)) {
        if (message == kKvPaneShown) {
            // Must be set before RefreshPane, which leaves out the limits and ranges while it is
            // null.
            data->paneWindow = window;
            RefreshPane(site, data);
        }
        return answer;
    }
    switch (message) {
    case kSetWidthMessage:
    case kSetHeightMessage:
        // The number comes from the instance and not from the message, so the sender must have
        // stored it first.
        p.WriteNumber(message == kSetWidthMessage ? kWidthField : kHeightField,
                      message == kSetWidthMessage ? data->kernelWidth : data->kernelHeight, data->updating);
        return 1;
    case WM_COMMAND: {
        auto *field = reinterpret_cast<QWidget *>(lParam);
        const int id = panekit::TemplateId(site, data->pane, field);
        if (id != kWidthField && id != kHeightField)
            return 0;
        const bool width = id == kWidthField;
        // A reference, so the lines below serve width and height alike.
        int32_t &kernel = width ? data->kernelWidth : data->kernelHeight;
        if (HighWord(wParam) == EN_CHANGE) {
            const std::optional<int32_t> number = panekit::FieldNumber(field);
            // An empty or unreadable field keeps the last size, and so does a change made by
            // WriteNumber.
            if (!number || data->updating)
                return 1;
            (width ? data->requestedWidth : data->requestedHeight) = *number;
            // The requested size keeps the number as typed while the kernel is limited: with a
            // maximum of 100, typing 1 gives 2 and typing 250 gives 100. The field is not
            // corrected yet, so the user can go on typing. The inner max keeps the upper bound
            // from falling below 2, which std::clamp does not allow.
            kernel = std::clamp(*number, 2, std::max(2, width ? data->maxWidth : data->maxHeight));
            VXPreview_Refresh(site, p.tool);
        } else if (HighWord(wParam) == panekit::kEditKillFocus) {
            // On leaving the field, a typed 250 is replaced by the 100 in effect. The flag keeps
            // this write from replacing the requested 250, which can still apply to a larger
            // image.
            p.WriteNumber(id, kernel, data->updating);
        }
        return 1;
    }
    default:
        return 0;
    }
}

LINFLT_EXPORT intptr_t DummyDlgProc(KV_SITE *site, QWidget *window, void *block, uint32_t message,
                                    uintptr_t wParam, intptr_t lParam) {
    const Pane p = PaneOf(site, window, block);
    if (!p.data)
        return 0;
    const panekit::HelpPair help[] = {{kChannelList, p.data->code == kSharpening ? 12900 : 13000}};
    intptr_t answer = 0;
    if (CommonMessage(p, block, message, wParam, lParam, help, &answer))
        return answer;
    // Commands other than a new channel selection need no work in this pane, but they are answered
    // as handled.
    return message == WM_COMMAND ? 1 : 0;
}

LINFLT_EXPORT intptr_t EmbossDlgProc(KV_SITE *site, QWidget *window, void *block, uint32_t message,
                                     uintptr_t wParam, intptr_t lParam) {
    const Pane p = PaneOf(site, window, block);
    FilterInstanceData *data = p.data;
    if (!data)
        return 0;
    const panekit::HelpPair help[] = {{kChannelList, 12300}, {kAngleField, 12301}};
    intptr_t answer = 0;
    if (CommonMessage(p, block, message, wParam, lParam, help, &answer)) {
        if (message == kKvPaneShown) {
            data->embossUpdating = 0;
            p.WriteNumber(kAngleField, data->angle, data->embossUpdating);
            SendMessage(p.Item(kAngleField), panekit::kSetRangeMessage, 0, 360);
            SendMessage(p.Item(kAngleSelector), panekit::kSetAngleMessage, 0, data->angle);
        }
        return answer;
    }
    switch (message) {
    case kSetAngleMessage:
        data->angle = static_cast<int32_t>(wParam);
        EmbossCosSin(data->angle, &data->embossCos, &data->embossSin);
        return 1;
    case panekit::kAngleTrackStart:
    case panekit::kAngleTrack:
        // During a drag only the number follows. data->angle keeps its old value, so that
        // kAngleFinal can tell whether the angle has really changed, and the preview waits until
        // then.
        p.WriteNumber(kAngleField, static_cast<int32_t>(wParam), data->embossUpdating);
        return 1;
    case panekit::kAngleFinal:
        // A drag that ends where it began does not run the preview again.
        if (static_cast<int32_t>(wParam) != data->angle) {
            data->angle = static_cast<int32_t>(wParam);
            EmbossCosSin(data->angle, &data->embossCos, &data->embossSin);
            p.WriteNumber(kAngleField, data->angle, data->embossUpdating);
            VXPreview_Refresh(site, p.tool);
        }
        SendMessage(p.Item(kAngleField), panekit::kSetPositionMessage, 0, data->angle);
        return 1;
    case kEmbossRefresh:
        if (data->code == kEmboss)
            VXPreview_Refresh(site, p.tool);
        return 0;
    case WM_COMMAND: {
        auto *field = reinterpret_cast<QWidget *>(lParam);
        if (panekit::TemplateId(site, data->pane, field) != kAngleField || HighWord(wParam) != EN_CHANGE ||
            data->embossUpdating)
            return 1;
        const std::optional<int32_t> number = panekit::FieldNumber(field);
        if (!number)
            return 1;
        const int32_t angle = std::clamp(*number, 0, 360);
        data->angle = angle;
        // Typing 400 stores 360 but takes the other branch, which rewrites the text; the notice
        // from that write brings 360 through here, so the preview runs once. WriteNumber would not
        // do for that write: its flag would suppress the second notice, and the cosine and sine
        // would keep their old values.
        if (angle == *number) {
            p.Send(kSetAngleMessage, static_cast<uintptr_t>(angle));
            EmbossCosSin(data->angle, &data->embossCos, &data->embossSin);
            SendMessage(p.Item(kAngleSelector), panekit::kSetAngleMessage, 0, angle);
            VXPreview_Refresh(site, p.tool);
        } else {
            // Writing the limit back changes the text again, and that change is inside the range.
            panekit::SetFieldText(field, QString::number(angle));
        }
        return 1;
    }
    default:
        return 0;
    }
}

KV_EXPORT_MODULE_DIALOGS(kDialogs);
