#include "png_errors.h"

#include <cstdio>

namespace cvpng {

namespace {

PngErrors &ErrorsOf(png_structp png) {
    return *static_cast<PngErrors *>(png_get_error_ptr(png));
}

[[noreturn]] void ExitToBoundary(png_structp png, png_const_charp message) {
    PngErrors &errors = ErrorsOf(png);
    std::snprintf(errors.reason, sizeof errors.reason, "%s", message ? message : "");
    std::longjmp(errors.exit, 1);
}

// Warnings concern chunks around the picture (colour profiles, text), never its pixels.
void IgnoreWarning(png_structp, png_const_charp) {}

void ReadFromStream(png_structp png, png_bytep data, size_t length) {
    PngErrors &errors = *static_cast<PngErrors *>(png_get_io_ptr(png));
    if (errors.reader->Read(data, length) != length) {
        errors.endOfFile = true;
        png_error(png, "unexpected end of file");
    }
}

void WriteToStream(png_structp png, png_bytep data, size_t length) {
    PngErrors &errors = *static_cast<PngErrors *>(png_get_io_ptr(png));
    if (!errors.writer->Write(data, length))
        png_error(png, "cannot write");
}

void FlushStream(png_structp png) {
    static_cast<PngErrors *>(png_get_io_ptr(png))->writer->Flush();
}

} // namespace

png_structp CreateReader(PngErrors &errors) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, ExitToBoundary, IgnoreWarning);
    if (png) {
        png_set_read_fn(png, &errors, ReadFromStream);
        // libpng allocates and clears the length a text, profile or palette-suggestion chunk claims
        // before reading it, so a few hundred bytes could take gigabytes. The reader uses none of
        // them: they are skipped unread.
        static constexpr png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf";
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, int(sizeof kUnused / 5));
    }
    return png;
}

png_structp CreateWriter(PngErrors &errors) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, ExitToBoundary, IgnoreWarning);
    if (png)
        png_set_write_fn(png, &errors, WriteToStream, FlushStream);
    return png;
}

} // namespace cvpng
