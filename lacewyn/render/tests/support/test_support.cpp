/*
 * Supplies the tests with pictures, a quality measure, temporary files and two codecs to compare:
 * the project's own, run in memory, and the djpeg and cjpeg tools, run through the shell. The tool
 * helpers write their input into the caller's TempDir, run the command and read the result back.
 * Their file names are fixed, so a later call with the same folder overwrites the earlier files. A
 * failed tool gives an empty result, not an exception.
 */
#include "test_support.h"

#include <pelcodo/coder.h>
#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace render_test {

void RecordingSink::Write(const void *data, unsigned length) {
    writes.push_back(length);
    bytes.append(static_cast<const char *>(data), length);
}

std::string Encode(const NetpbmImage &image, const EncodeSettings &settings) {
    RecordingSink sink;
    EncodePicture(sink, image, settings);
    return sink.bytes;
}

NetpbmImage Decode(const std::string &stream) {
    return DecodePicture(stream.data(), stream.size());
}

// Computed from position alone, so each run gets the same samples. The product of sine and cosine
// lies within -1 to 1, which keeps the value between 0.5 and 254.5, inside a byte; c shifts the
// waves so that channels differ.
NetpbmImage SmoothPicture(int width, int height, int channels) {
    NetpbmImage image{width, height, channels, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                image.pixels.push_back(
                    static_cast<std::uint8_t>(127.5 + 127 * std::sin(x / 23.0 + c) * std::cos(y / 17.0 - c)));
    return image;
}

NetpbmImage FlatPicture(int width, int height, std::initializer_list<std::uint8_t> pixel) {
    NetpbmImage image{width, height, static_cast<int>(pixel.size()), {}};
    for (int i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), pixel);
    return image;
}

// Returns 0 for pictures of different shape and 99 for equal ones, where the formula would divide
// by zero. 65025 is 255 squared: if every sample is off by 1, the result is about 48.1 dB. Two
// empty pictures also score 99.
double Psnr(const NetpbmImage &a, const NetpbmImage &b) {
    if (a.width != b.width || a.height != b.height || a.channels != b.channels ||
        a.pixels.size() != b.pixels.size())
        return 0;
    double error = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const double d = static_cast<double>(a.pixels[i]) - b.pixels[i];
        error += d * d;
    }
    return error == 0 ? 99 : 10 * std::log10(65025.0 * static_cast<double>(a.pixels.size()) / error);
}

TempDir::TempDir() {
    // mkdtemp replaces the X characters in place, so it needs a writable string, and path_ is
    // taken afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "lacewyn-render-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

int Run(const std::string &command) {
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code; a shell ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::filesystem::path &path) {
    std::string quoted(1, '\'');
    quoted.append(path.string());
    quoted.push_back('\'');
    return quoted;
}

void WriteFile(const std::filesystem::path &path, const std::string &bytes) {
    // Closed on return, so a tool started next can read the bytes.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path &path) {
    return ReadWholeFile(path).value_or(std::string());
}

NetpbmImage DecodeWithDjpeg(const TempDir &dir, const std::string &stream, const std::string &options) {
    WriteFile(dir / "djpeg-in.jpg", stream);
    // The options go in unquoted, so one string can carry several switches.
    if (Run("djpeg " + options + " -outfile " + Quote(dir / "djpeg-out.pnm") + " " +
            Quote(dir / "djpeg-in.jpg") + " 2>/dev/null") != 0)
        return {};
    return ReadNetpbm(dir / "djpeg-out.pnm").value_or(NetpbmImage{});
}

std::string EncodeWithCjpeg(const TempDir &dir, const NetpbmImage &image, const std::string &options) {
    WriteNetpbm(dir / "cjpeg-in.pnm", image);
    if (Run("cjpeg " + options + " -outfile " + Quote(dir / "cjpeg-out.jpg") + " " +
            Quote(dir / "cjpeg-in.pnm") + " 2>/dev/null") != 0)
        return {};
    return ReadFile(dir / "cjpeg-out.jpg");
}

} // namespace render_test
