/*
 * Adds what fwrite accepted before checking the length, so Count() includes the bytes of a short
 * write.
 */
#include "streams/oss_stream.h"

#include <pelcodo/error.h>

void OSSStream::Write(const void *data, unsigned length) {
    const std::size_t written = std::fwrite(data, 1, length, file_);
    count_ += written;
    if (written != length)
        throw Pelcodo::Error();
}

void OSSStream::Finish() {
    if (std::fflush(file_) != 0)
        throw Pelcodo::Error();
}
