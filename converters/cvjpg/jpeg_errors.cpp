#include "jpeg_errors.h"

#include <jerror.h>

namespace cvjpg {

namespace {

JpegErrors &ErrorsOf(j_common_ptr library) {
    // The manager is the first member, so the library's pointer to it is one to the whole record.
    return *reinterpret_cast<JpegErrors *>(library->err);
}

void Remember(j_common_ptr library) {
    JpegErrors &errors = ErrorsOf(library);
    if (errors.failed)
        return;
    errors.failed = true;
    errors.failedCode = errors.manager.msg_code;
    errors.manager.format_message(library, errors.reason);
}

[[noreturn]] void ExitToBoundary(j_common_ptr library) {
    Remember(library);
    std::longjmp(ErrorsOf(library).exit, 1);
}

// Warnings after which the decoder fills rows with made-up data.
bool LosesPictureData(int code) {
    return code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC || code == JWRN_HUFF_BAD_CODE ||
           code == JWRN_ARITH_BAD_CODE || code == JWRN_JPEG_EOF;
}

void KeepLostDataWarnings(j_common_ptr library, int level) {
    if (level >= 0)
        return; // trace messages
    ++library->err->num_warnings;
    if (LosesPictureData(library->err->msg_code))
        Remember(library);
}

} // namespace

void InstallErrors(jpeg_common_struct &library, JpegErrors &errors) {
    library.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ExitToBoundary;
    errors.manager.emit_message = KeepLostDataWarnings;
}

} // namespace cvjpg
