#pragma once
// Feathering state of a fragment (kept behind one header pointer).
#include "record.h"

namespace kvfrg {

// Stops a running worker and drops the feathering state; width and flags stay.
void ResetFeathering(FRAGMENT f);
// Notes that the fragment moved since its feather source was taken.
void NoteMoved(FRAGMENT f);

} // namespace kvfrg
