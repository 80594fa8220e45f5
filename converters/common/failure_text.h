#pragma once
// The format library's own reason for the last failure of this thread's read or write, kept
// until imgxio asks for the text of the converter's code right after the failing call.
#include <string>

namespace converters {

// Converter codes of the library-based converters; imgxio texts codes below 16 itself.
inline constexpr int kDecodeFailed = 16;
inline constexpr int kEncodeFailed = 17;

void RememberReason(int code, const char *reason);
// The text of code for a file, "Cannot decode JPEG file a.jpg: reason", cut to fit
// kConvErrorTextSize; answers its length.
int FailureText(int code, const char *formatName, const char *fileTitle, char *text);

} // namespace converters
