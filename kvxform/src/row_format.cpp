#include <kvxform/planes.h>

bool KVXFROWFMT::IsFormatValid() const {
    bool componentSizeKnown = bytesPerComponent == 1 || bytesPerComponent == 2 || bytesPerComponent == 4;
    // 64-bit product: a huge component count must not wrap into a small pixel size.
    return componentSizeKnown && components >= 1 &&
           int64_t(bytesPerPixel) >= int64_t(components) * int64_t(bytesPerComponent);
}
