/*
 * Sizes a combo's drop-down list from its item texts and finds the toolbar action under a point,
 * only reading the control passed in.
 */
#include <lacewyn/picture/dialogs/control_metrics.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QToolBar>

#include <algorithm>

namespace lacewyn {

int ComboDropWidth(const QComboBox &combo, int extra) {
    if (combo.count() == 0)
        return 200;
    const QFontMetrics metrics(QApplication::font());
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i) + QStringLiteral("  ")));
    return widest + extra + 10;
}

int ToolbarHitTest(const QToolBar &toolbar, int first, int count, int x, int y) {
    const QList<QAction *> actions = toolbar.actions();
    // The end is computed from the unclamped first, so a negative start shortens the range: first
    // -2 with count 5 tests indexes 0 to 2.
    const int last = std::min<qsizetype>(first + count, actions.size());
    for (int i = std::max(first, 0); i < last; ++i)
        if (toolbar.actionGeometry(actions[i]).contains(x, y))
            return i;
    return -1;
}

} // namespace lacewyn
