/*
 * Lists the locally attached SANE scanners as "vendor model". An empty list can also mean that
 * SANE failed to start or to list devices.
 */
#include <lacewyn/dialogs/twain_opt_dlg.h>

#include <sane/sane.h>

namespace lacewyn {

std::vector<QString> SaneSourceNames() {
    std::vector<QString> names;
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
        return names;
    const SANE_Device **devices = nullptr;
    if (sane_get_devices(&devices, SANE_TRUE) == SANE_STATUS_GOOD && devices)
        for (const SANE_Device **device = devices; *device; ++device)
            names.push_back(QStringLiteral("%1 %2").arg(QString::fromUtf8((*device)->vendor),
                                                        QString::fromUtf8((*device)->model)));
    // sane_exit ends the validity of the device list, so the names are copied out before it.
    sane_exit();
    return names;
}

} // namespace lacewyn
