/*
 * Parses binary greyscale and colour Netpbm images from a byte string, loads whole files and
 * writes images back with a fixed maximum of 255. Reading takes the file into one string, pulls
 * the three header numbers through a shared moving position and then copies the samples. Bad input
 * gives an empty optional, not a partly filled image.
 */
#include "netpbm.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Reads the next header number, skipping blanks and comments; -1 when there is none.
long NextNumber(const std::string &bytes, std::size_t &at) {
    for (;;) {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
        if (at < bytes.size() && bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n')
                ++at;
            continue;
        }
        break;
    }
    long value = 0;
    const std::size_t start = at;
    // Stops once the value reaches 1000000, so a long run of digits cannot overflow: 70000000 is
    // read as 7000000 with one digit left over, still far above the 65535 limit.
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && value < 1000000)
        value = value * 10 + (bytes[at++] - '0');
    return at == start ? -1 : value;
}

} // namespace

std::optional<NetpbmImage> ParseNetpbm(const std::string &bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6'))
        return std::nullopt;
    std::size_t at = 2;
    NetpbmImage image;
    image.channels = bytes[1] == '6' ? 3 : 1;
    const long width = NextNumber(bytes, at), height = NextNumber(bytes, at), maxval = NextNumber(bytes, at);
    // Refusing a header that uses up all the data keeps at inside bytes, so the subtraction from
    // bytes.size() below cannot wrap around.
    if (width < 1 || width > 65535 || height < 1 || height > 65535 || maxval != 255 || at >= bytes.size())
        return std::nullopt;
    ++at; // the single blank before the samples
    const std::size_t size = static_cast<std::size_t>(width) * height * image.channels;
    // Bytes after the last sample are accepted and ignored.
    if (bytes.size() - at < size)
        return std::nullopt;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    return image;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<NetpbmImage> ReadNetpbm(const std::filesystem::path &path) {
    const auto bytes = ReadWholeFile(path);
    return bytes ? ParseNetpbm(*bytes) : std::nullopt;
}

bool WriteNetpbm(const std::filesystem::path &path, const NetpbmImage &image) {
    std::ofstream out(path, std::ios::binary);
    out << (image.channels == 3 ? "P6\n" : "P5\n") << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char *>(image.pixels.data()),
              static_cast<std::streamsize>(image.pixels.size()));
    // The flush brings out errors that buffered output would otherwise hide until the destructor.
    return static_cast<bool>(out.flush());
}
