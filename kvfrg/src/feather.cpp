#include "feather.h"

namespace kvfrg {

void ResetFeathering(FRAGMENT) {}
void NoteMoved(FRAGMENT) {}

} // namespace kvfrg
