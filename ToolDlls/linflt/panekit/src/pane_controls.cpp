/*
 * Links the template ids that pane procedures use to the live controls of a host window, and reads
 * and writes those controls. A procedure gets its tool and pane from the tuner block, then finds
 * controls by template id plus the pane's id shift; the way back subtracts the same shift.
 * Controls are checked by type at run time, so a missing or different widget gives an empty answer
 * or no action. No state is kept here between calls.
 */
#include <panekit/pane_controls.h>

#include <kvapi_panes.h>
#include <platform/module/module.h>
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace panekit {

namespace {

// Accepts a plain line edit or a field that contains one, so callers need not know which kind the
// template made. Null gives null.
QLineEdit *EditOf(QWidget *field) {
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit;
    // An up-down field edits through its own line edit.
    return field ? field->findChild<QLineEdit *>() : nullptr;
}

} // namespace

platform::win32::DialogItem TemplateControl(uint16_t id, const char16_t *className, int16_t x, int16_t y,
                                            int16_t cx, int16_t cy, const char16_t *text, uint32_t style) {
    platform::win32::DialogItem item;
    // Items are made visible children whatever the caller passes; style can only add bits.
    item.style = platform::win32::WS_CHILD | platform::win32::WS_VISIBLE | style;
    item.x = x, item.y = y, item.cx = cx, item.cy = cy;
    item.id = id;
    item.className = className;
    item.text = text;
    return item;
}

std::vector<uint8_t> PaneTemplate(const char16_t *caption, int16_t cx, int16_t cy,
                                  const std::vector<platform::win32::DialogItem> &items) {
    platform::win32::DialogDescription d;
    d.style = platform::win32::WS_CHILD;
    d.cx = cx, d.cy = cy;
    d.caption = caption;
    platform::win32::DialogTemplateWriter writer(d);
    // Items are written in the order of the list.
    for (const platform::win32::DialogItem &item : items)
        writer.Item(item);
    return writer.Bytes();
}

KV_PANE *PaneOfBlock(KV_SITE *site, QWidget *window, void *block) {
    // The tuner learns its pane only after the pane is shown, so the pane is found by its data.
    KV_PANEDLG *dialog = VXHWNDToPaneDialog(site, window);
    // A pane belongs to the block when its data value is the block's address. The walk starts from
    // null and ends when the host has no further pane.
    for (KV_PANE *pane = VXGetNextPane(site, dialog, nullptr); pane; pane = VXGetNextPane(site, dialog, pane))
        if (VXGetPaneData(site, pane) == reinterpret_cast<intptr_t>(block))
            return pane;
    return nullptr;
}

KV_TOOL *ToolOfBlock(void *block) {
    return block ? static_cast<KV_TUNERBLOCK *>(block)->tool : nullptr;
}

namespace {

// A procedure called before its pane is known sees the template's own ids.
int IdShift(KV_SITE *site, KV_PANE *pane) {
    return pane ? VXGetPaneIDShift(site, pane) : 0;
}

} // namespace

QWidget *PaneControl(KV_SITE *site, QWidget *window, KV_PANE *pane, int id) {
    // With a shift of 2000, template id 1002 is looked up as 3002.
    return platform::win32::DialogItemWindow(window, id + IdShift(site, pane));
}

int TemplateId(KV_SITE *site, KV_PANE *pane, const QWidget *control) {
    // The inverse of PaneControl: 3002 with a shift of 2000 gives 1002. A null control gives -1.
    return control ? platform::win32::ControlIdOf(control) - IdShift(site, pane) : -1;
}

std::optional<int32_t> FieldNumber(QWidget *field) {
    QLineEdit *edit = EditOf(field);
    if (!edit)
        return std::nullopt;
    bool ok = false;
    // Blanks around the number are dropped, so " -12 " reads as -12. Empty text, other characters
    // and numbers beyond 32 bits leave ok false, which callers can tell from a real 0.
    const int32_t value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

void SetFieldText(QWidget *field, const QString &text) {
    if (QLineEdit *edit = EditOf(field))
        edit->setText(text);
}

void FillChannelList(QWidget *list, void *module, int firstString, int count) {
    auto *combo = qobject_cast<QComboBox *>(list);
    if (!combo)
        return;
    // Clearing and refilling would otherwise signal selection changes the user did not make.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        platform::LoadString(module, firstString + i, text, sizeof text);
        const QStringList parts = QString::fromUtf8(text).split('#');
        // The middle part is shown: "1#Red#Red channel" gives Red with the tooltip "Red channel".
        // A text without # is shown whole and has an empty tooltip.
        combo->addItem(parts.value(1, parts.value(0)));
        combo->setItemData(i, parts.value(2), Qt::ToolTipRole);
    }
}

void SelectChannel(QWidget *list, int index) {
    if (auto *combo = qobject_cast<QComboBox *>(list)) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    }
}

int SelectedChannel(QWidget *list) {
    auto *combo = qobject_cast<QComboBox *>(list);
    // -1 stands both for a list without a selection and for a widget that is no combo box.
    return combo ? combo->currentIndex() : -1;
}

bool ShowControlHelp(KV_SITE *site, void *module, KV_PANE *pane, QWidget *control,
                     std::span<const HelpPair> pairs) {
    // F1 names the focus widget, which may be the editor inside a field.
    while (control && !control->property(platform::win32::kControlIdProperty).isValid())
        control = control->parentWidget();
    const int id = TemplateId(site, pane, control);
    for (const HelpPair &pair : pairs) {
        if (pair.controlId != id)
            continue;
        char path[260] = {};
        if (VXGetCntHelpPath(site, path, sizeof path) > 0 && path[0])
            VXCallStandardHelp(site, module, pair.helpId);
        // The answer is true even when the host has no help path, since the request did belong to
        // this pane.
        return true;
    }
    return false;
}

} // namespace panekit
