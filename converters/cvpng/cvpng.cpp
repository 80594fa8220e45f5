// What the PNG converter is: its version, its record in imgxio's list, its probe and its texts.
#include <converter_api.h>
#include <converter_info.h>
#include <failure_text.h>
#include <header_description.h>

namespace {

// Every layout a PNG stores without loss: 1-bit and 8-bit grey, palette, colour, colour with
// alpha, 16-bit grey and 48/64-bit colour.
constexpr converters::ConverterRecord kPngRecord{
    "PNG", "PNG Files", "*.PNG", 0x1 | 0x4 | 0x20 | 0x200 | 0x800 | 0x8000 | 0x10000 | 0x40000};
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

} // namespace

CONVERTER_API uint32_t ConvGetVersion() {
    return converters::ReaderWriterVersion();
}

CONVERTER_API void ConvGetDllInfo(ConvDllInfo *info, const char *) {
    converters::FillDllInfo(info, kPngRecord);
}

CONVERTER_API int ConvGetErrorString(int code, const char *fileTitle, const char *, char *text) {
    return converters::FailureText(code, kPngRecord.description, fileTitle, text);
}

CONVERTER_API int RDCheckFile(IOStream *source, const char *) {
    return converters::StartsWithSignature(source, kPngSignature, sizeof kPngSignature);
}

CONVERTER_API int RDGetImageInfo(IOStream *source, int image, const char *, ConvImageInfo *info) {
    return converters::DescribeByHeader(source, image, info, kPngRecord.description, "Deflate", RDReadHeader,
                                        RDCleanUp);
}
