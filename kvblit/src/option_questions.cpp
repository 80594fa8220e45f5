/*
 * Answers the exported option questions by handing the same rule functions a set of display caps,
 * taken either from the loaded display or from the given device context; no rule is decided here.
 */
#include "display_caps.h"
#include "option_rules.h"

#include <kvblit/option_questions.h>

using namespace kvblit;

int IsFastDrawAllowed(int type, const KV_CDOPT &options) {
    return FastDrawAllowed(LoadedDisplayCaps(), type, options);
}

int IsFastDrawAllowedForDC(const KvDC &dc, int type, const KV_CDOPT &options) {
    return FastDrawAllowed(CapsOfDC(dc), type, options);
}

int IsOptionAvailable(int type, const KV_CDOPT &options, int &supported) {
    return OptionAvailable(LoadedDisplayCaps(), type, options, supported);
}

int IsOptionAvailableForDC(const KvDC &dc, int type, const KV_CDOPT &options, int &supported) {
    return OptionAvailable(CapsOfDC(dc), type, options, supported);
}
