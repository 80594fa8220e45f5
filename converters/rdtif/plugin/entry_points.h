/*
 * Declares the C interface through which imgxio drives the converter. A read calls RDReadHeader,
 * RDSetupReading, RDReadBand for the bands and then RDCleanUp, with the session carried between
 * them in ConvImageParams::converterState.
 */
#pragma once

#include <imgxio/convert.h>

// C linkage keeps the names unmangled for dlsym, and default visibility keeps them exported even
// when the build hides other symbols.
#define RDTIF_EXPORT extern "C" __attribute__((visibility("default")))

// The converter's exported entry points; imgxio finds them by name.
RDTIF_EXPORT uint32_t ConvGetVersion();
RDTIF_EXPORT void ConvGetDllInfo(ConvDllInfo *info, const char *iniPath);
RDTIF_EXPORT int ConvAbout(void *owner);
RDTIF_EXPORT int ConvGetErrorString(int code, const char *fileTitle, const char *iniPath, char *text);
// Here 1 means accepted and 0 not, unlike the read functions, where 0 is success.
RDTIF_EXPORT int RDCheckFile(IOStream *source, const char *iniPath);
RDTIF_EXPORT int RDGetImageCount(IOStream *source, const char *iniPath, int *count, int *firstOnly);
RDTIF_EXPORT int RDGetImageInfo(IOStream *source, int image, const char *iniPath, ConvImageInfo *info);
RDTIF_EXPORT int RDShowDetails(void *owner, IOStream *source, const char *iniPath, ConvImageInfo *info);
RDTIF_EXPORT int RDReadHeader(ConvImageParams *params, char **passThrough, int passThroughValue);
RDTIF_EXPORT int RDSetupReading(ConvImageParams *params);
RDTIF_EXPORT int RDReadBand(ConvImageParams *params, void *buffer);
RDTIF_EXPORT void RDCleanUp(ConvImageParams *params);
