#pragma once
// The printing arithmetic's view of a paint device: a printer's paintable area and its offset
// on the paper, or an image or other device with no offset.
#include <lacewyn/render/print/page_model.h>

class QPaintDevice;

namespace lacewyn::print {

DeviceCaps DeviceCapsOf(const QPaintDevice &device);

} // namespace lacewyn::print
