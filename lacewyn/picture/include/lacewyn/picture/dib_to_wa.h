#pragma once
// A picture work area from a packed DIB (a scanner's or camera's picture).
#include <cstdint>
#include <span>

#include <kvwa/kvwa.h>

#include "lacewyn/picture/wa_create.h"

namespace lacewyn {

// A new work area, or null for any DIB that is not a well-formed uncompressed (or, at 16 and 32
// bits, masked) DIB lying wholly inside `packed`.
// 1-, 4- and 8-bit DIBs keep their type (a perfect grey ramp becomes grey); 16, 24 and 32 bits
// become 24-bit colour. Rows keep their bottom-up order; a top-down DIB is turned over.
OwnedWorkArea DIBToWA(std::span<const uint8_t> packed) noexcept;

} // namespace lacewyn
