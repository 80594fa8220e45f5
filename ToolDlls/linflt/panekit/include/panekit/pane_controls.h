#pragma once
// What the filter plug-ins' pane procedures need of their controls and of the host: the control
// of a template id, number fields read and written, the channel list, help pairs, and the pane
// record a tuner block leads to.
#include <kvapi_tuners.h>

#include <platform/win32/dialogs/dialog_template.h>

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QWidget;

namespace panekit {

// Messages of the dialog-control library's classes.
enum : uint32_t {
    kSetRangeMessage = 1135, // lowest, highest
    kSetPositionMessage = 1127,
    kSetAngleMessage = 1538, // angle as the second argument
    kAngleTrackStart = 1534,
    kAngleTrack = 1535,
    kAngleFinal = 1537,
};
// Edit notifications in WM_COMMAND's high word.
enum : uint16_t { kEditKillFocus = 0x0200 };

// Template items and a child template holding them; id 0xFFFF for a control nobody addresses.
platform::win32::DialogItem TemplateControl(uint16_t id, const char16_t *className, int16_t x, int16_t y,
                                            int16_t cx, int16_t cy, const char16_t *text = u"",
                                            uint32_t style = 0);
std::vector<uint8_t> PaneTemplate(const char16_t *caption, int16_t cx, int16_t cy,
                                  const std::vector<platform::win32::DialogItem> &items);

// The pane of window a tuner block belongs to, or null.
KV_PANE *PaneOfBlock(KV_SITE *site, QWidget *window, void *block);
KV_TOOL *ToolOfBlock(void *block);
// The control with template id `id` of the pane in window.
QWidget *PaneControl(KV_SITE *site, QWidget *window, KV_PANE *pane, int id);
// The template id of a control of the pane, or -1.
int TemplateId(KV_SITE *site, KV_PANE *pane, const QWidget *control);

// The field's text as a signed number, when it is one.
std::optional<int32_t> FieldNumber(QWidget *field);
void SetFieldText(QWidget *field, const QString &text);
// Channel list entries "icon#text#tooltip".
void FillChannelList(QWidget *list, void *module, int firstString, int count);
void SelectChannel(QWidget *list, int index);
int SelectedChannel(QWidget *list);

struct HelpPair {
    int controlId, helpId;
};
// Help over a pane control (or a part of one): when the host has help, its pair's help id is
// shown through the host's help service, which reads the id from module's string of that number;
// false when the control has no pair (the request is not the pane's).
bool ShowControlHelp(KV_SITE *site, void *module, KV_PANE *pane, QWidget *control,
                     std::span<const HelpPair> pairs);

} // namespace panekit
