// The error API: each export reaches the site's error handler and does nothing without one.
#include "site_private.h"

namespace kvapi {

// Without a handler a non-zero code is answered as kKvErrNoSite and 0 stays 0. With one, the
// handler gets the low 16 bits of the tool's id, so 0x120034 is passed as 0x34, and a null tool
// has id 0.
int ReportToolAnswer(KV_SITE *site, KV_TOOL *tool, int code) {
    ErrorHandler *errors = ErrorsOf(site);
    if (!errors)
        return code ? VXErrorCode(site, kKvErrNoSite, "Errorhnd.cpp", 598, 0), kKvErrNoSite : 0;
    return errors->ReportToolAnswer(tool, tool ? tool->toolId & 0xffff : 0, code);
}

} // namespace kvapi

using namespace kvapi;

extern "C" {

// The answer is the code in force afterwards, which need not be the one passed: with keep set, an
// error already pending stays and its code is returned. Without a handler the answer is 0 even for
// a non-zero code.
KVAPI_API int VXErrorCode(KV_SITE *site, int code, const char *source, int line, int keep) {
    ErrorHandler *errors = ErrorsOf(site);
    return errors ? errors->Record(code, source, line, keep != 0) : 0;
}

KVAPI_API void VXSetErrorCode(KV_SITE *site, int code, const char *source, int line, int keep) {
    VXErrorCode(site, code, source, line, keep);
}

KVAPI_API void VXStoreErrorCode(KV_SITE *site, int code) {
    if (ErrorHandler *errors = ErrorsOf(site))
        errors->StoreCode(code);
}

KVAPI_API void VXSetErrorIntExt(KV_SITE *site, int index, int value, int onlyIfClear) {
    if (ErrorHandler *errors = ErrorsOf(site))
        errors->SetInt(index, value, onlyIfClear != 0);
}

KVAPI_API void VXSetErrorLongExt(KV_SITE *site, int index, long value, int onlyIfClear) {
    if (ErrorHandler *errors = ErrorsOf(site))
        errors->SetLong(index, value, onlyIfClear != 0);
}

KVAPI_API void VXSetErrorStringExt(KV_SITE *site, int index, const char *value, int onlyIfClear) {
    if (ErrorHandler *errors = ErrorsOf(site))
        errors->SetString(index, value, onlyIfClear != 0);
}

// The short setters pass onlyIfClear as 1, so they have no effect once an error is pending.
// Message arguments must therefore be set before the error they belong to is recorded.
KVAPI_API void VXSetErrorInt(KV_SITE *site, int index, int value) {
    VXSetErrorIntExt(site, index, value, 1);
}

KVAPI_API void VXSetErrorLong(KV_SITE *site, int index, long value) {
    VXSetErrorLongExt(site, index, value, 1);
}

KVAPI_API void VXSetErrorString(KV_SITE *site, int index, const char *value) {
    VXSetErrorStringExt(site, index, value, 1);
}

KVAPI_API void VXResetError(KV_SITE *site) {
    if (ErrorHandler *errors = ErrorsOf(site))
        errors->Clear();
}

// Answers the tool recorded before the call, even if it is not the one passed in.
KVAPI_API KV_TOOL *VXResetErrorToolHandle(KV_SITE *site, KV_TOOL *tool) {
    ErrorHandler *errors = ErrorsOf(site);
    return errors ? errors->ResetToolHandle(tool) : nullptr;
}

KVAPI_API int VXFreezeError(KV_SITE *site) {
    ErrorHandler *errors = ErrorsOf(site);
    return errors ? errors->Freeze() : 0;
}

KVAPI_API int VXUnfreezeError(KV_SITE *site) {
    ErrorHandler *errors = ErrorsOf(site);
    return errors ? errors->Unfreeze() : 0;
}

// With a handler the answer is 115 even while errors are frozen and nothing gets recorded.
KVAPI_API int VXParamsNotOKErrorCode(KV_SITE *site, KV_TOOL *tool, const char *source, int line) {
    ErrorHandler *errors = ErrorsOf(site);
    if (!errors)
        return 0;
    errors->RecordParamsNotOK(tool, tool ? tool->toolId & 0xffff : 0, source, line);
    return 115;
}

// Answers the previous setting, so a caller can put it back afterwards; 0 also stands for no
// handler.
KVAPI_API int VXEnablePrivateErrorProcessing(KV_SITE *site, int on) {
    ErrorHandler *errors = ErrorsOf(site);
    return errors ? errors->SetPrivateProcessing(on != 0) : 0;
}

KVAPI_API void VXPrintErrorState(KV_SITE *site) {
    if (ErrorHandler *errors = ErrorsOf(site))
        errors->Show();
}

KVAPI_API void VXPrintError(KV_SITE *site, KV_TOOL *tool, int code) {
    ErrorHandler *errors = ErrorsOf(site);
    if (!errors)
        return;
    // An error already pending wins over code unless code is 512, and RecordToolAnswer then
    // returns the pending one. That is the code stored and shown.
    errors->StoreCode(errors->RecordToolAnswer(tool, tool ? tool->toolId & 0xffff : 0, code));
    errors->Show();
}

// The registration messages take one string; the caller's arguments are never a format.
KVAPI_API int VXvRegisterErrorHandler(KV_SITE *site, int code, va_list args) {
    ErrorHandler *errors = ErrorsOf(site);
    if (!errors)
        return 0;
    // One const char * is read whatever the code is, so callers must always pass one. A null
    // pointer counts as an empty string.
    const char *argument = va_arg(args, const char *);
    return errors->RegistrationBox(code, argument ? argument : "");
}

KVAPI_API int VXRegisterErrorHandler(KV_SITE *site, int code, ...) {
    va_list args;
    va_start(args, code);
    // The callee advances args, so the list is not used again here except to end it.
    const int answer = VXvRegisterErrorHandler(site, code, args);
    va_end(args);
    return answer;
}
}
