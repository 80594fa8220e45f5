#pragma once
// Copying, sharing and releasing one parameter value by its type.
#include <kvapi.h>

namespace kvapi {

// Releases the destination's old value, then stores the source's (null stays null). Answers 0,
// 16 when a copy cannot be made (the destination then holds null) or 102 for a bad type.
int CopyParamValue(KV_SITE *site, void *destination, const void *source, int32_t type, bool share);

} // namespace kvapi
