/*
 * Builds the selection cursors from the included XPM images and looks them up by shape.
 */
#include "selection_cursors.h"

#include <QPixmap>

#include <array>

namespace lacewyn {

namespace {

#include "../resources/ellipse_select.xpm"
#include "../resources/lasso_select.xpm"
#include "../resources/move_select.xpm"
#include "../resources/rectangle_select.xpm"
#include "../resources/wand_select.xpm"

QCursor Make(const char *const *xpm, int hotX, int hotY) {
    return QCursor(QPixmap(xpm), hotX, hotY);
}

} // namespace

const QCursor &SelectionCursor(int shape) {
    // Built on the first call rather than at program start, because a QPixmap needs the running
    // GUI application.
    static const std::array<QCursor, 5> cursors = {
        Make(rectangle_select_xpm, 7, 7), Make(ellipse_select_xpm, 7, 7), Make(lasso_select_xpm, 1, 1),
        Make(wand_select_xpm, 1, 1), Make(move_select_xpm, 7, 7)};
    // Shapes 2 and 3 share image 2. A shape out of range is treated as 5 and gets image 4.
    static constexpr int kImageOfShape[6] = {0, 1, 2, 2, 3, 4};
    return cursors[static_cast<size_t>(kImageOfShape[shape >= 0 && shape <= 5 ? shape : 5])];
}

} // namespace lacewyn
