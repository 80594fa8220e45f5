#pragma once
// Runs a registered host tool on a picture by its ID name and brings the result back into it.
#include <kvwa/kvwa.h>

struct KV_SITE;
struct FrgRecord;

namespace lacewyn {

// The runner's own statuses; every other non-zero status is the host API's code unchanged.
enum : int {
    kToolRunNoOutputFragment = 3, // also: the insert tool could not be created
    kToolRunOutOfMemory = 16,
    kToolRunNoInsertTool = 51,
    kToolRunRefused = 114, // a form the runner cannot run here, or no fragment or output came back
};

// Runs the tool in place, as a separate result placed back in, or as a whole new picture copied
// over `picture`. A null selection selects the whole picture. Answers 1 when the run ended with
// status 0, else 0.
int RunToolOnWA(KV_SITE *site, const char *idName, KvWA2000::WA *picture, const char *params,
                const char *format, FrgRecord *selection);
// A whole-picture tool's output handed to the caller (one reference in *output) instead of
// copied over the picture.
int RunToolForOutput(KV_SITE *site, const char *idName, KvWA2000::WA *picture, KvWA2000::WA **output,
                     const char *params, const char *format);
// The status of the latest run: 0 or the code that ended it.
int LastToolStatus();

} // namespace lacewyn
