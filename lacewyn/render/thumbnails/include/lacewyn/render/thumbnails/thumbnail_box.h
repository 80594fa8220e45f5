#pragma once
// The thumbnail box and buffer shared by every thumbnail routine. A box is fitted to the aspect
// of its source by changing one axis only; its coordinates then count from the given box's top
// left corner. The buffer holds bottom-up 24-bit rows (blue, green, red), each padded to 4 bytes:
// the layout of a bottom-up device-independent bitmap, which the project browser stores as is.
#include <platform/win32/records.h>

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <span>

namespace lacewyn {

// Bytes of one buffer row of the given width.
constexpr std::size_t ThumbnailStride(int width) {
    return (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
}

// Fits box (in, out) to a source of width x height; throws InvalidArgument for a source without
// area, since it has no aspect to fit.
void FitThumbnailBox(RECT &box, int width, int height);

// Throws std::length_error when buffer holds fewer than rows rows of the given width.
void CheckThumbnailRoom(std::span<const uint8_t> buffer, int width, int rows);

// The rendered part of buffer as an upright image for drawing (a copy).
QImage ThumbnailImage(std::span<const uint8_t> buffer, const RECT &box);

} // namespace lacewyn
