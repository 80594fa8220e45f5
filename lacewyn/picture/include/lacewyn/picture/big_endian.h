#pragma once
// Big-endian values read from files (EXIF, TIFF, PackBits-coded formats) turned into the
// machine's own order where they lie.
#include <cstdint>
#include <cstring>

namespace lacewyn {

// Each rewrites the value at `value` in native order; the memory need not be aligned.
inline void BigEndian16(void *value) {
    unsigned char bytes[2];
    std::memcpy(bytes, value, 2);
    const uint16_t native = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    std::memcpy(value, &native, 2);
}

inline void BigEndian32(void *value) {
    unsigned char bytes[4];
    std::memcpy(bytes, value, 4);
    const uint32_t native =
        uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
    std::memcpy(value, &native, 4);
}

inline void BigEndianDouble(void *value) {
    unsigned char bytes[8];
    std::memcpy(bytes, value, 8);
    uint64_t native = 0;
    for (unsigned char byte : bytes)
        native = native << 8 | byte;
    std::memcpy(value, &native, 8); // IEEE doubles share the integers' byte order here
}

} // namespace lacewyn
