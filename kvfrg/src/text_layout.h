#pragma once
// Fonts and text layout of text fragments. Measurement and drawing share one line layout, so
// a multi-line text is bounded by all of its lines. Without a QGuiApplication nothing can be
// measured or drawn and the calls answer false.
#include "mask_rows.h"

#include <platform/win32/records.h>

namespace kvfrg {

bool TextAvailable();

// The text's box in picture coordinates for an anchor (bottom-left of the first line's box).
bool MeasureText(const LOGFONTA &font, const char *text, int x, int y, VXRect *box);

// Draws the text anchored at (x, y) into the mask, blending glyph coverage toward the value,
// clipped to the box.
bool DrawText(MaskRows &rows, const LOGFONTA &font, const char *text, int x, int y, const VXRect &box,
              uint8_t value);

} // namespace kvfrg
