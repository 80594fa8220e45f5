#pragma once
// Helpers shared by the codec and PDF tests: in-memory sinks, a temporary folder, the outside
// reference tools and picture comparisons.
#include "netpbm.h"
#include "picture_codec.h"

#include <pelcodo/ostream.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render_test {

// Collects the coded stream and remembers the size of every Write and the Finish calls.
class RecordingSink final : public Pelcodo::OStream {
public:
    void Write(const void *data, unsigned length) override;
    void Finish() override { ++finishes; }

    std::string bytes;
    std::vector<unsigned> writes;
    int finishes = 0;
};

using EncodeSettings = CoderSettings;

// Encodes a whole picture with our coder.
std::string Encode(const NetpbmImage &image, const EncodeSettings &settings = {});
// Decodes a whole stream with our decoder; throws Pelcodo::Error.
NetpbmImage Decode(const std::string &stream);

// A smooth colour (or grey) test picture, like a soft photograph.
NetpbmImage SmoothPicture(int width, int height, int channels);
NetpbmImage FlatPicture(int width, int height, std::initializer_list<std::uint8_t> pixel);

double Psnr(const NetpbmImage &a, const NetpbmImage &b);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs a shell command; answers its exit status.
int Run(const std::string &command);
std::string Quote(const std::filesystem::path &path);

void WriteFile(const std::filesystem::path &path, const std::string &bytes);
std::string ReadFile(const std::filesystem::path &path);

// Decodes a stream with djpeg (pass options such as "-nosmooth").
NetpbmImage DecodeWithDjpeg(const TempDir &dir, const std::string &stream, const std::string &options = "");
// Encodes a picture with cjpeg and the given options.
std::string EncodeWithCjpeg(const TempDir &dir, const NetpbmImage &image, const std::string &options);

} // namespace render_test
