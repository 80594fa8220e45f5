#pragma once
// Measurements of standard controls for the picture utilities.
class QComboBox;
class QToolBar;

namespace lacewyn {

// The drop-down width that shows every item: the widest item text plus two spaces in the
// application's font, plus `extra` plus 10; 200 for an empty combo.
int ComboDropWidth(const QComboBox &combo, int extra);

// The index of the first of the buttons first .. first + count - 1 (limited to the bar's buttons)
// whose rectangle holds (x, y), else -1.
int ToolbarHitTest(const QToolBar &toolbar, int first, int count, int x, int y);

} // namespace lacewyn
