#pragma once
// libjpeg's error handling held at the library's boundary: error_exit jumps back to the
// converter's LibraryCall; warnings that mean lost picture data are kept as the reason the picture
// is refused.
#include <library_call.h>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace cvjpg {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf exit;
    char reason[JMSG_LENGTH_MAX] = {};
    int failedCode = 0; // the library's message code of the error or lost-data warning
    bool failed = false;
};

// Makes errors the error manager of a decompressor or compressor not yet created.
void InstallErrors(jpeg_common_struct &library, JpegErrors &errors);

// Runs libjpeg calls; false when the library gave up (errors.reason says why).
template <class Call> bool JpegCall(JpegErrors &errors, Call &&call) {
    return converters::LibraryCall(errors.exit, call);
}

} // namespace cvjpg
