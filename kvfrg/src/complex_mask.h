#pragma once
#include "record.h"

namespace kvfrg {

// The complex fragment's combined mask, brought up to date (owned by the fragment); null on
// failure, which leaves the fragment without a cached mask.
FRAGMENT CombinedMask(FRAGMENT complex);

} // namespace kvfrg
