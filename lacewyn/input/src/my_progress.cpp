#include <lacewyn/input/sinks.h>

#include <lacewyn/appcontext.h>

// text ids: from the callers of CMyProgress
CMyProgress::CMyProgress(int captionId) : caption_(lacewyn::App().LoadString(captionId)) {}
