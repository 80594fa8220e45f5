#pragma once
// The selection settings the dialog and the bar edit and the selection tool reads at every
// event. Not kept in the profile: every start begins with the defaults.
#include <cstdint>

namespace lacewyn {

enum SelectShape : int32_t {
    kShapeNone = -1,
    kShapeRectangle = 0,
    kShapeEllipse = 1,
    kShapePolygon = 2,
    kShapeLasso = 3,
    kShapeSimilar = 4,
    kShapeMove = 5,
};
enum SelectMode : int32_t { kModeNew = 0, kModeAdd = 1, kModeSubtract = 2 };
enum SelectCommand : int32_t { kCommandNone = -1, kCommandSelectAll = 0, kCommandRemove = 1 };

// Eight 32-bit fields in this order.
struct CSelectParams {
    int32_t shape = kShapeRectangle;
    int32_t mode = kModeNew;
    int32_t command = kCommandNone;
    int32_t square = 0;
    int32_t fixedSize = 0;
    int32_t x = 100;
    int32_t y = 100;
    int32_t tolerance = 16;
    bool operator==(const CSelectParams &) const = default;
};

} // namespace lacewyn
