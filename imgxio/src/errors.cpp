/*
 * Turns a result code into message text and passes it to a process-wide reporter that the host can
 * replace. Imgxio's own failures come in through Report, converter codes from outside through
 * ReportConverterError, which tags their origin and joins the same path. FailureText then picks a
 * line from the fixed table or asks the loaded converter for its own wording.
 */
#include "errors.h"

#include "registry.h"
#include "text.h"

#include <imgxio/imgxio.h>

#include <dlfcn.h>

#include <array>
#include <cstdio>

namespace imgxio {

namespace {

// Texts of imgxio's codes 1..20 (index = code), word for word as converters and their users know
// them, mistakes included.
constexpr std::array<const char *, 21> kTexts = {
    "",
    "Unexpected end of file %s",
    "No enough memory",
    "Unknown image file format %s",
    "Invalid Image File %s",
    "Unsupporter Subformat %s",
    "Cannot open file %s",
    "No images found in file %s",
    "Wrong Image Number %s",
    "File too big %s",
    "Converter in use by other program",
    "Illegal conversion requested",
    "Operation cancelled by user",
    "Disk full writing %s",
    "Decompressor Error %s",
    "General Conversion Error",
    "Custom Converter Error",
    "Converters configured inproperly",
    "Wrong custom DLL version %s",
    "WA Failure",
    "No Suitable Formats for Save",
};

// Replaces the first %s only; a pattern without one comes back unchanged and the title is dropped.
// Code 6 with "a.png" gives "Cannot open file a.png".
std::string Format(const char *pattern, const std::string &title) {
    std::string text = pattern;
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, title);
    return text;
}

// The static is built on first use and returned by reference, so ImExp_SetErrorReporter can assign
// through it.
ConverterErrorReporter &CurrentReporter() {
    static ConverterErrorReporter reporter = DefaultReporter;
    return reporter;
}

} // namespace

std::string FailureText(Failure failure, const std::string &fileName, void *converter,
                        const std::string &iniPath) {
    std::string title = FileTitle(fileName);
    int code = failure.code;
    // Origin matters for codes with two meanings: 18 from imgxio uses the table, while 18 from a
    // converter goes to that converter.
    bool own = failure.origin == Origin::Imgxio || code < kConvFirstCustom;
    if (own)
        return code > 0 && code < static_cast<int>(kTexts.size()) ? Format(kTexts[code], title)
                                                                  : std::string();
    if (converter) {
        auto getText = reinterpret_cast<ConvGetErrorStringFn>(::dlsym(converter, "ConvGetErrorString"));
        if (getText) {
            char text[kConvErrorTextSize] = {};
            // An exception from the converter must not replace the failure being reported, so it
            // ends here and the general text is used.
            try {
                getText(code, title.c_str(), iniPath.c_str(), text);
                TerminateField(text, sizeof text);
                return text;
            } catch (...) {
            }
        }
    }
    return kTexts[kConvGeneral];
}

void Report(QWidget *owner, Failure failure, const std::string &fileName, void *converter) {
    if (failure.code == kConvOk || failure.code == kConvCancelled)
        return;
    std::string iniPath = TheRegistry().IniPath();
    CurrentReporter()(owner, failure.code, FailureText(failure, fileName, converter, iniPath));
}

} // namespace imgxio

// An empty reporter brings the default back, so Report can call the current one without a check.
void ImExp_SetErrorReporter(ConverterErrorReporter reporter) {
    imgxio::CurrentReporter() = reporter ? std::move(reporter) : imgxio::DefaultReporter;
}

void ReportConverterError(QWidget *owner, int code, const char *fileName, void *converter) {
    imgxio::Report(owner, imgxio::FromConverter(code), fileName ? fileName : "", converter);
}
