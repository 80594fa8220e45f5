/*
 * Gathers a paint device's size in pixels and millimetres and its logical resolution into one
 * record, adding the paint area's offset for printers.
 */
#include <lacewyn/render/print/device_caps.h>

#include <QPaintDevice>
#include <QPrinter>

namespace lacewyn::print {

DeviceCaps DeviceCapsOf(const QPaintDevice &device) {
    DeviceCaps caps;
    caps.horzRes = device.width();
    caps.vertRes = device.height();
    caps.horzSize = device.widthMM();
    caps.vertSize = device.heightMM();
    caps.logPixelsX = device.logicalDpiX();
    caps.logPixelsY = device.logicalDpiY();
    if (const auto *printer = dynamic_cast<const QPrinter *>(&device)) {
        // Measured in pixels at the printer's current resolution; other devices keep the record's
        // initial offsets.
        const QPoint offset = printer->pageLayout().paintRectPixels(printer->resolution()).topLeft();
        caps.offsetX = offset.x();
        caps.offsetY = offset.y();
    }
    return caps;
}

} // namespace lacewyn::print
