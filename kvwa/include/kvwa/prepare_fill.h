#pragma once
// Memory for a picture about to be made and filled row by row, prepared while the caller waits
// for its rows (a large photo's decoder works long before its first row).
#include <kvwa/export.h>

namespace KvWA2000 {

// The pages of a work area of this type and size, made with the usual band height, then take
// memory already mapped and faulted in on another core. Nothing under a memory limit or for a
// size no work area can have.
KVWA_API void PrepareToFill(int type, int width, int height);

} // namespace KvWA2000
