#pragma once

#include <cstdint>
#include <stdexcept>

namespace rdtif {

// Result codes the reader hands back through its entry points.
enum Code : int {
    kOk = 0,
    kOutOfMemory = 2,
    kUnknownFormat = 3,
    kWrongImageNumber = 8,
    kUnknownError = 16,
    kUnexpectedEof = 17,
    kBadDirectory = 18,
    kDifferentBits = 19,
    kBadBitsSamples = 20,
    kBadExtraSamples = 21,
    kCcittNeedsBilevel = 22,
    kLsbFillOrder = 23,
    kCcitt2d = 24,
    kSubsamplingSize = 25,
    kBadTag = 26,
    kUnsupportedValue = 27,
    kPackBitsError = 28,
    kBadLzwCode = 29,
    kBadCcittCode = 30,
    kJpegUnsupported = 31,
    kLabUnsupported = 32,
    kCmykUnsupported = 33,
    kSubsampledYCbCr = 34,
};

// Every refusal inside the reader: a code plus, for codes 26 and 27, the tag and value it names.
class Failure : public std::runtime_error {
public:
    explicit Failure(int code, uint16_t tag = 0, uint32_t value = 0)
        : std::runtime_error("TIFF reader failure"), code_(code), tag_(tag), value_(value) {}
    int code() const { return code_; }
    uint16_t tag() const { return tag_; }
    uint32_t value() const { return value_; }

private:
    int code_;
    uint16_t tag_;
    uint32_t value_;
};

[[noreturn]] inline void fail(int code, uint16_t tag = 0, uint32_t value = 0) {
    throw Failure(code, tag, value);
}

} // namespace rdtif
