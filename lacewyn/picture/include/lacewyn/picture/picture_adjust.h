#pragma once
// The picture routines without dialogs. Each takes the picture (24-bit colour; other types are
// converted first unless a routine says otherwise) and answers a new work area, or null. The
// source is never changed. A null selection means the whole picture.
#include <kvwa/kvwa.h>

#include "lacewyn/picture/selection_shape.h"

namespace lacewyn {

// Brightness and contrast, changed only where the selection covers.
OwnedWorkArea BrightnessStepWA(const KvWA2000::WA *picture, const SelectionShape *selection, int steps);
OwnedWorkArea DarkerWA(const KvWA2000::WA *picture, const SelectionShape *selection);
OwnedWorkArea LighterWA(const KvWA2000::WA *picture, const SelectionShape *selection);
OwnedWorkArea AddBrightnessWA(const KvWA2000::WA *picture, const SelectionShape *selection, int step,
                              int count);
OwnedWorkArea ContrastStepWA(const KvWA2000::WA *picture, const SelectionShape *selection, int steps);
OwnedWorkArea LessContrastWA(const KvWA2000::WA *picture, const SelectionShape *selection);
OwnedWorkArea MoreContrastWA(const KvWA2000::WA *picture, const SelectionShape *selection);
OwnedWorkArea StretchContrastWA(const KvWA2000::WA *picture, const SelectionShape *selection, int b,
                                double x);

// Whole-picture flips and quarter turns into fresh 24-bit work areas.
OwnedWorkArea FlipBothWA(const KvWA2000::WA *picture);
OwnedWorkArea FlipHorizontalWA(const KvWA2000::WA *picture);
OwnedWorkArea FlipVerticalWA(const KvWA2000::WA *picture);
// Counter-clockwise: the source's top-left pixel ends bottom-left.
OwnedWorkArea RotateLeft90WA(const KvWA2000::WA *picture);
OwnedWorkArea RotateRight90WA(const KvWA2000::WA *picture);

// A shared copy, or null for a null picture.
OwnedWorkArea DuplicateWA(const KvWA2000::WA *picture);

// The crop after its questions: a fresh 24-bit picture of the selection's clipped bounds (the whole
// picture for an inverted selection) holding the source where the selection covers and `fill`
// (0x00BBGGRR) elsewhere. A selection that is not inverted is first moved, in place, to start at
// (min(left, 0), min(top, 0)). Null for no selection, an empty crop or no memory.
OwnedWorkArea ApplyCrop(const KvWA2000::WA *picture, SelectionShape *selection, COLORREF fill);

} // namespace lacewyn
