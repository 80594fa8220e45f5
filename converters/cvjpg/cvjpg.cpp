// What the JPEG converter is: its version, its record in imgxio's list, its probe and its texts.
#include <converter_api.h>
#include <converter_info.h>
#include <failure_text.h>
#include <header_description.h>

namespace {

// Grey and colour rows: what a JPEG stores.
constexpr converters::ConverterRecord kJpegRecord{"JPEG", "JPEG Files", "*.JPG;*.JPEG;*.JPE", 0x4 | 0x200};
// A JPEG starts with the start-of-image marker.
constexpr uint8_t kStartOfImage[] = {0xFF, 0xD8};

} // namespace

CONVERTER_API uint32_t ConvGetVersion() {
    return converters::ReaderWriterVersion();
}

CONVERTER_API void ConvGetDllInfo(ConvDllInfo *info, const char *) {
    converters::FillDllInfo(info, kJpegRecord);
}

CONVERTER_API int ConvGetErrorString(int code, const char *fileTitle, const char *, char *text) {
    return converters::FailureText(code, kJpegRecord.description, fileTitle, text);
}

CONVERTER_API int RDCheckFile(IOStream *source, const char *) {
    return converters::StartsWithSignature(source, kStartOfImage, sizeof kStartOfImage);
}

CONVERTER_API int RDGetImageInfo(IOStream *source, int image, const char *, ConvImageInfo *info) {
    return converters::DescribeByHeader(source, image, info, kJpegRecord.description, "JPEG", RDReadHeader,
                                        RDCleanUp);
}
