#pragma once
// libpng's errors held at the library's boundary: its error function jumps back to the
// converter's LibraryCall with the library's reason; reads and writes go through imgxio's stream,
// and a file that ends early is told apart from a damaged one.
#include <library_call.h>
#include <stream_reader.h>
#include <stream_writer.h>

#include <png.h>

#include <csetjmp>

namespace cvpng {

struct PngErrors {
    std::jmp_buf exit;
    char reason[200] = {};
    bool endOfFile = false;
    converters::StreamReader *reader = nullptr;
    converters::StreamWriter *writer = nullptr;
};

png_structp CreateReader(PngErrors &errors);
png_structp CreateWriter(PngErrors &errors);

// Runs libpng calls; false when the library gave up (errors.reason says why).
template <class Call> bool PngCall(PngErrors &errors, Call &&call) {
    return converters::LibraryCall(errors.exit, call);
}

} // namespace cvpng
