#pragma once
// The behaviour table of a scripted converter: tests fill it with plain functions and the
// module forwards each entry point to them. The test keeps the module loaded, so the table
// survives imgxio's per-operation load and unload.
#include <imgxio/convert.h>

extern "C" {

struct ScriptedTable {
    uint32_t version;
    ConvDllInfo info; // everything but the path is copied out by ConvGetDllInfo
    int dllInfoCalls;
    int (*check)(IOStream *stream);
    int checkCalls;
    int (*readHeader)(ConvImageParams *params);
    int (*setupReading)(ConvImageParams *params);
    int (*readBand)(ConvImageParams *params, void *buffer);
    int cleanUpCalls;
    int (*wrSetup)(ConvWriteParams *params);
    int (*wrHeader)(ConvWriteParams *params);
    int (*wrBand)(ConvWriteParams *params, void *band);
    int (*wrEnd)(ConvWriteParams *params);
    int wrCleanUpCalls;
    const char *errorText; // ConvGetErrorString's text, "%s" for the file title
    // Description entry points; null answers 0 with one image (count) or code 15.
    int (*imageCount)(int *count, int *firstOnly);
    int (*imageInfo)(int image, ConvImageInfo *info);
    int (*showDetails)(void *owner, ConvImageInfo *info);
    int showDetailsCalls;
    // RDRequestReduced; null leaves the picture whole.
    int (*requestReduced)(ConvImageParams *params, int width, int height);
    int requestReducedCalls;
};

using ScriptedTableFn = ScriptedTable *(*)();
using ScriptedResetFn = void (*)();
}
