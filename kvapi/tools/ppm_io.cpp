/*
 * Converts between P6 bytes and 24-bit work areas, in memory and on disk. ReadPpm loads the whole
 * file and passes it to ParsePpm, which checks the header through HeaderReader before it allocates
 * and fills a work area. WritePpm goes the other way, through SerializePpm and an atomic file
 * replacement. Work-area rows hold blue first and P6 holds red first, so both directions swap the
 * outer bytes of a pixel.
 */
#include "ppm_io.h"

#include <platform/atomicfile/atomic_file.h>

#include <cctype>
#include <fstream>
#include <iterator>

namespace kvapi::tools {
namespace {

// Larger pictures are refused rather than allocated.
constexpr long kMaxSide = 1 << 16;
// The side limit alone would still admit 65536 x 65536, so the product is limited too: at full
// width a picture may have 4096 rows.
constexpr long kMaxPixels = 1L << 28;

// A cursor over the header. Magic must come first, since it places the cursor behind the two
// signature bytes; the cursor never passes the end of the bytes.
class HeaderReader {
public:
    explicit HeaderReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // The next decimal field after whitespace and comments; -1 when there is none.
    long Number() {
        SkipSpace();
        long value = -1;
        while (pos_ < bytes_.size() && std::isdigit(bytes_[pos_])) {
            // The first digit turns the -1 into 0, so a field of "0" yields 0 and stays distinct
            // from a missing one.
            value = (value < 0 ? 0 : value) * 10 + (bytes_[pos_++] - '0');
            if (value > kMaxPixels)
                return -1;
        }
        return value;
    }
    // The assignment yields 2, so it moves the cursor and counts as true.
    bool Magic() { return bytes_.size() >= 2 && bytes_[0] == 'P' && bytes_[1] == '6' && (pos_ = 2); }
    // Exactly one whitespace byte ends the header.
    bool EndOfHeader() { return pos_ < bytes_.size() && std::isspace(bytes_[pos_]) && ++pos_; }
    size_t Position() const { return pos_; }

private:
    // A comment is skipped up to its newline, which the next round takes as whitespace; several
    // comments in a row work the same way.
    void SkipSpace() {
        while (pos_ < bytes_.size()) {
            if (bytes_[pos_] == '#')
                while (pos_ < bytes_.size() && bytes_[pos_] != '\n')
                    ++pos_;
            else if (std::isspace(bytes_[pos_]))
                ++pos_;
            else
                break;
        }
    }

    // Borrowed, so the caller's bytes must outlive the reader.
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

} // namespace

KvWA2000::Ptr<KvWA2000::WA> ParsePpm(std::span<const uint8_t> bytes, std::string *error) {
    auto fail = [error](const char *why) {
        if (error)
            *error = why;
        return KvWA2000::Ptr<KvWA2000::WA>();
    };
    HeaderReader header(bytes);
    if (!header.Magic())
        return fail("not a binary PPM (P6)");
    // Declarators are initialised from left to right, which matches the field order in the header.
    // A missing field is -1 and fails the checks below.
    const long width = header.Number(), height = header.Number(), maxval = header.Number();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return fail("bad picture size");
    if (maxval != 255)
        return fail("only maxval 255 is read");
    // Skipping more than one byte here would eat pixels, because a first sample of 10 or 32 looks
    // like whitespace.
    if (!header.EndOfHeader())
        return fail("bad header end");
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // The position is at most the size, so the subtraction cannot wrap. Bytes after the last row
    // are ignored.
    if (bytes.size() - header.Position() < rowBytes * static_cast<size_t>(height))
        return fail("truncated pixel data");
    KvWA2000::Ptr<KvWA2000::WA> wa;
    try {
        wa = new KvWA2000::WA(16, static_cast<int>(width), static_cast<int>(height), nullptr, false);
        auto access = wa->GetAccess();
        const uint8_t *in = bytes.data() + header.Position();
        for (int y = 0; y < height; ++y, in += rowBytes) {
            uint8_t *row = access->GetWriteRow(y);
            for (long x = 0; x < width; ++x) {
                row[3 * x] = in[3 * x + 2];
                row[3 * x + 1] = in[3 * x + 1];
                row[3 * x + 2] = in[3 * x];
            }
        }
    } catch (...) {
        return fail("out of memory");
    }
    return wa;
}

std::vector<uint8_t> SerializePpm(KvWA2000::WA &wa) {
    const int width = wa.GetW(), height = wa.GetH();
    const std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<uint8_t> out(head.begin(), head.end());
    // The cast comes first so that the product is computed in size_t and not in int.
    out.reserve(out.size() + static_cast<size_t>(width) * height * 3);
    auto access = wa.GetReadAccess();
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = access->GetReadRow(y);
        for (int x = 0; x < width; ++x)
            out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    return out;
}

KvWA2000::Ptr<KvWA2000::WA> ReadPpm(const std::filesystem::path &path, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path.string();
        return nullptr;
    }
    // With parentheses in place of the braces this would declare a function.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParsePpm(bytes, error);
}

bool WritePpm(const std::filesystem::path &path, KvWA2000::WA &wa, std::string *error) {
    const std::vector<uint8_t> bytes = SerializePpm(wa);
    return platform::WriteFileAtomically(path, {reinterpret_cast<const char *>(bytes.data()), bytes.size()},
                                         "~vx", platform::CommitMode::Replace, error);
}

} // namespace kvapi::tools
