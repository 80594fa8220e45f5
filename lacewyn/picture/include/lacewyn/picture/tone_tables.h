#pragma once
// The level tables behind posterize and smart tune.
#include <array>

#include <kvwa/kvwa.h>

#include "lacewyn/picture/channel_tables.h"

namespace lacewyn {

// `levels` even steps (clamped to 1..256); 255 always stays 255.
ChannelTable PosterizeTable(int levels);

enum SmartTuneMethod : int {
    SMARTTUNE_AUTO = 0,
    SMARTTUNE_LIGHT_SHADOW,
    SMARTTUNE_INSIDE_FLASH,
    SMARTTUNE_INSIDE_ROOM,
    SMARTTUNE_HEAVY_SHADOW,
    SMARTTUNE_DAYLIGHT_BRIGHT,
    SMARTTUNE_FADED,
    SMARTTUNE_DAYLIGHT_CLOUDY,
    SMARTTUNE_METHOD_COUNT,
};

// Auto stretches the picture's byte range (over every sample of every row) to 0..255; a flat or
// null picture gives the identity. The other methods follow their fixed curves.
std::array<ChannelTable, SMARTTUNE_METHOD_COUNT> SmartTuneTables(const KvWA2000::ReadWA *picture);

} // namespace lacewyn
