#pragma once
// A focus tool instance's private data.
#include <kvapi.h>

#include <cstddef>
#include <cstdint>

namespace KvWA2000 {
class WA;
}
struct KV_PANE;
struct KV_ROWWRITER;
struct WAPIX;

namespace fcstool {

// Parameters first; the source pointer is 8 bytes here, so the strength lies at 8, not 4.
struct FocusInstanceData {
    KvWA2000::WA *source; // parameter -5, stored by the host
    int32_t strength;     // parameter 0
    int32_t outputType;
    QWidget *paneWindow;
    KV_PANE *pane;
    KV_ROWWRITER *writer;
    void *outputRow; // 32-bit values for types 8 and 16, 64-bit ones for 32 and 64
    int32_t rowLength;
    int32_t x0, y0, width, height;
    WAPIX *sourcePixels;
    WAPIX *outputPixels;
    WAPIX *deliveredPixels;
    int32_t *rowBuffer;    // the row's channels, three a pixel
    int32_t refreshPosted; // a preview refresh waits in the pane window's queue
};
static_assert(offsetof(FocusInstanceData, strength) == 8);

inline FocusInstanceData *FocusData(KV_SITE *site, KV_TOOL *tool) {
    return static_cast<FocusInstanceData *>(VXGetDataAddress(site, tool));
}

void *FcstoolModule();

} // namespace fcstool
