#pragma once
// The picture routines that ask first: each runs its dialog modally and answers null on Cancel,
// else the new work area (null on failure, after the out-of-memory message).
#include <kvwa/kvwa.h>
#include <lacewyn/picture/selection_shape.h>

class QWidget;

namespace lacewyn {

OwnedWorkArea RotateByDegreeWA(const KvWA2000::WA *picture, QWidget *parent = nullptr);
OwnedWorkArea ResizeWA(const KvWA2000::WA *picture, QWidget *parent = nullptr);
// Without a selection shows "Please select a region first!" and answers null.
OwnedWorkArea CropWA(const KvWA2000::WA *picture, SelectionShape *selection, QWidget *parent = nullptr);
OwnedWorkArea PosterizeWA(const KvWA2000::WA *picture, const SelectionShape *selection, QWidget *preview,
                          QWidget *parent = nullptr);
OwnedWorkArea SmartTuneWA(const KvWA2000::WA *picture, const SelectionShape *selection, QWidget *preview,
                          QWidget *parent = nullptr);

// Asks for the number of colours (kept in the profile, stored only after OK) and reduces the
// picture to that many inside the selection.
OwnedWorkArea ReduceColorsWA(const KvWA2000::WA *picture, const SelectionShape *selection,
                             QWidget *parent = nullptr);

} // namespace lacewyn
