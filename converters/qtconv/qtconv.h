#pragma once
// What this module serves: one row of the format table, picked by QTCONV_FORMAT.
#include <imgxio/convert.h>

#include <cstdint>

struct QtFormat {
    const char *key;      // QTCONV_FORMAT
    const char *qtFormat; // Qt's format name for reading and writing
    const char *description;
    const char *filterName;
    const char *mask;
    uint32_t capabilities;
    uint32_t writerFormats;
};

const QtFormat &ThisFormat();

// Converter codes of this module.
inline constexpr int kQtReadFailed = 16;
inline constexpr int kQtWriteFailed = 17;
