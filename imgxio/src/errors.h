#pragma once
// Turning result codes into messages. Codes 17 to 20 are both imgxio's own and valid converter
// codes, so every code carries where it came from.
#include <string>

class QWidget;

namespace imgxio {

enum class Origin { Imgxio, Converter };

struct Failure {
    int code = 0;
    Origin origin = Origin::Imgxio;
};

// imgxio's own codes above the shared 1..15.
enum ImgxioCode : int {
    kCustomConverterError = 16,
    kConvertersMisconfigured = 17,
    kWrongConverter = 18,
    kSinkRefused = 19,
    kNoWriter = 20,
};

inline Failure Own(int code) {
    return {code, Origin::Imgxio};
}
inline Failure FromConverter(int code) {
    return {code, Origin::Converter};
}

// The text of a failure; converter codes of 16 and more are texted by `converter` (a dlopen
// handle) when it exports ConvGetErrorString, else as code 15.
std::string FailureText(Failure failure, const std::string &fileName, void *converter,
                        const std::string &iniPath);
// The reporter used until the host sets one: a message box over `owner` in libimgxio.so, nothing
// in the windowless read library.
void DefaultReporter(QWidget *owner, int code, const std::string &text);
// Shows the failure through the current reporter (nothing for code 0 or 12).
void Report(QWidget *owner, Failure failure, const std::string &fileName, void *converter);

} // namespace imgxio
