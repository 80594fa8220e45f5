#pragma once
// Option questions for a work-area type: on the display measured on first need, or on a given
// device measured on the spot.
#include <kvblit/export.h>
#include <kvblit/records.h>

class KvDC;

// 1 when the option is slow on the display and fast view would replace it.
extern "C" KVBLIT_API int IsFastDrawAllowed(int type, const KV_CDOPT &options);
extern "C" KVBLIT_API int IsFastDrawAllowedForDC(const KvDC &dc, int type, const KV_CDOPT &options);
// 0 when the option is invalid; otherwise 1, with supported telling whether the display shows it.
extern "C" KVBLIT_API int IsOptionAvailable(int type, const KV_CDOPT &options, int &supported);
extern "C" KVBLIT_API int IsOptionAvailableForDC(const KvDC &dc, int type, const KV_CDOPT &options,
                                                 int &supported);
