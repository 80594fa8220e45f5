#include <lacewyn/input/sinks.h>

#include <lacewyn/appcontext.h>

CMyProgress::CMyProgress(int captionId) : caption_(lacewyn::App().LoadString(captionId)) {}
