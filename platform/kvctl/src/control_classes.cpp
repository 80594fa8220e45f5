#include <platform/kvctl/kvctl_controls.h>
#include <platform/win32/dialogs/controls.h>

namespace platform {

void RegisterKvctlControls() {
    using platform::win32::RegisterControlClass;
    RegisterControlClass(kIntUpDownClass, [](uint32_t, const QString &text, QWidget *parent) -> QWidget * {
        return new IntUpDownField(text, parent);
    });
    // The template's text names the list for its tool; the entries come by message.
    RegisterControlClass(kChannelListClass, [](uint32_t, const QString &, QWidget *parent) -> QWidget * {
        return new ChannelList(parent);
    });
    RegisterControlClass(kAngleSelectorClass, [](uint32_t, const QString &, QWidget *parent) -> QWidget * {
        return new AngleSelector(parent);
    });
}

} // namespace platform
