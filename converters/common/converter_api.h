#pragma once
// The entry points a converter module exports by name (everything else stays hidden).
#define CONVERTER_API extern "C" __attribute__((visibility("default")))

#include <imgxio/convert.h>

// The reader's header step and clean-up, which the description of a file reuses.
CONVERTER_API int RDReadHeader(ConvImageParams *p, char **passThrough, int passThroughValue);
CONVERTER_API void RDCleanUp(ConvImageParams *p);
