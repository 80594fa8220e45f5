/*
 * Keeps one failure reason per thread and appends it to the message for the same code.
 * RememberReason must therefore run on the thread that later calls FailureText; a newer reason
 * replaces the older, and reading it does not clear it.
 */
#include "failure_text.h"

#include <imgxio/convert.h>

#include <cstdio>
#include <cstring>

namespace converters {

namespace {

// A plain array: a thread_local with a destructor would keep the module loaded after dlclose.
struct RememberedReason {
    int code = 0;
    char text[kConvErrorTextSize] = {};
};
thread_local RememberedReason rememberedReason;

} // namespace

void RememberReason(int code, const char *reason) {
    rememberedReason.code = code;
    std::snprintf(rememberedReason.text, sizeof rememberedReason.text, "%s", reason ? reason : "");
}

int FailureText(int code, const char *formatName, const char *fileTitle, char *text) {
    if (!text)
        return 0;
    const char *what = code == kEncodeFailed ? "Cannot write" : "Cannot decode";
    // A reason kept under 16 is left out when the text of 17 is asked for.
    const bool named = rememberedReason.code == code && rememberedReason.text[0] != '\0';
    const int length =
        std::snprintf(text, kConvErrorTextSize, "%s %s file %s%s%s", what, formatName,
                      fileTitle ? fileTitle : "", named ? ": " : "", named ? rememberedReason.text : "");
    if (length < 0) {
        text[0] = '\0';
        return 0;
    }
    // snprintf answers the uncut length, so a cut text reports the characters really stored.
    return length < kConvErrorTextSize ? length : kConvErrorTextSize - 1;
}

} // namespace converters
