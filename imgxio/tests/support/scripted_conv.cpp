// A converter whose every entry point does what the test's table says.
#include "scripted.h"

#include <cstdio>
#include <cstring>

// C linkage keeps the names unmangled and default visibility exports them, so that dlsym can find
// "ScriptedReset" and the rest by plain name.
#define SCRIPTED_API extern "C" __attribute__((visibility("default")))

#ifndef SCRIPTED_VERSION
#define SCRIPTED_VERSION 0x00030300u
#endif

// One table for the loaded module, shared by the entry points below. It lasts as long as the
// module stays loaded.
static ScriptedTable table;

// Clearing the table sets the counters to 0 and the function pointers to null, which selects the
// fallback in each entry point. The identity is then rebuilt from SCRIPTED_NAME: "alpha" gives the
// mask "*.alpha".
SCRIPTED_API void ScriptedReset() {
    std::memset(&table, 0, sizeof table);
    table.version = SCRIPTED_VERSION;
    table.info.capabilities = kConvReader | kConvWriter | kConvProbe;
    table.info.writerFormats = 0x200;
    table.info.writerResolution = kWrResInch;
    std::snprintf(table.info.description, sizeof table.info.description, "%s", SCRIPTED_NAME);
    std::snprintf(table.info.filterName, sizeof table.info.filterName, "%s Files", SCRIPTED_NAME);
    std::snprintf(table.info.extensionMask, sizeof table.info.extensionMask, "*.%s", SCRIPTED_NAME);
}

SCRIPTED_API ScriptedTable *ScriptedGetTable() {
    // The static's initialiser runs the reset on the first call, so a module loaded without an
    // explicit reset still has its version and info. Later calls leave the test's changes alone.
    static bool ready = (ScriptedReset(), true);
    (void)ready;
    return &table;
}

SCRIPTED_API uint32_t ConvGetVersion() {
    return ScriptedGetTable()->version;
}

SCRIPTED_API void ConvGetDllInfo(ConvDllInfo *info, const char *) {
    ScriptedTable *t = ScriptedGetTable();
    ++t->dllInfoCalls;
    // Skips the first sizeof path bytes in both structures, so the caller's path survives. This
    // relies on path being the first member.
    std::memcpy(reinterpret_cast<char *>(info) + sizeof info->path,
                reinterpret_cast<const char *>(&t->info) + sizeof info->path,
                sizeof *info - sizeof info->path);
}

SCRIPTED_API int ConvGetErrorString(int code, const char *fileTitle, const char *, char *text) {
    // Without errorText the code is put into the default text: 33 gives "Scripted error 33".
    const char *pattern = ScriptedGetTable()->errorText ? ScriptedGetTable()->errorText : "Scripted error %d";
    return std::snprintf(text, kConvErrorTextSize, pattern, code, fileTitle);
}

SCRIPTED_API int RDCheckFile(IOStream *stream, const char *) {
    ScriptedTable *t = ScriptedGetTable();
    // Counted before the answer is known, so refused probes count too. A null check accepts the
    // file.
    ++t->checkCalls;
    return t->check ? t->check(stream) : 1;
}

SCRIPTED_API int RDGetImageCount(IOStream *, const char *, int *count, int *firstOnly) {
    // From here on the table is read directly. As a static it starts out zeroed, so the null tests
    // hold even before a reset.
    if (table.imageCount)
        return table.imageCount(count, firstOnly);
    *count = 1;
    *firstOnly = 0;
    return 0;
}
SCRIPTED_API int RDGetImageInfo(IOStream *, int image, const char *, ConvImageInfo *info) {
    return table.imageInfo ? table.imageInfo(image, info) : kConvGeneral;
}
SCRIPTED_API int RDShowDetails(void *owner, IOStream *, const char *, ConvImageInfo *info) {
    ++table.showDetailsCalls;
    return table.showDetails ? table.showDetails(owner, info) : 0;
}

// Reading has no working default: a test must supply both readHeader and readBand, or the read
// gets an error code. setupReading may stay null.
SCRIPTED_API int RDReadHeader(ConvImageParams *p, char **, int) {
    return table.readHeader ? table.readHeader(p) : kConvInvalidFile;
}
SCRIPTED_API int RDRequestReduced(ConvImageParams *p, int width, int height) {
    ++table.requestReducedCalls;
    return table.requestReduced ? table.requestReduced(p, width, height) : 0;
}
SCRIPTED_API int RDSetupReading(ConvImageParams *p) {
    return table.setupReading ? table.setupReading(p) : 0;
}
SCRIPTED_API int RDReadBand(ConvImageParams *p, void *buffer) {
    return table.readBand ? table.readBand(p, buffer) : kConvGeneral;
}
SCRIPTED_API void RDCleanUp(ConvImageParams *) {
    ++table.cleanUpCalls;
}

// Unlike reading, the writer entry points all answer 0 when nothing is set, so a test scripts just
// the steps it wants to watch or fail.
SCRIPTED_API int WRSetupWriting(ConvWriteParams *p, char **, int) {
    return table.wrSetup ? table.wrSetup(p) : 0;
}
SCRIPTED_API int WRWriteHeader(ConvWriteParams *p) {
    return table.wrHeader ? table.wrHeader(p) : 0;
}
SCRIPTED_API int WRWriteBand(ConvWriteParams *p, void *band) {
    return table.wrBand ? table.wrBand(p, band) : 0;
}
SCRIPTED_API int WREndWriting(ConvWriteParams *p) {
    return table.wrEnd ? table.wrEnd(p) : 0;
}
SCRIPTED_API void WRCleanUp(ConvWriteParams *) {
    ++table.wrCleanUpCalls;
}
