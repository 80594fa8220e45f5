#pragma once
// The one conversion pair between LOGFONTA records and QFonts, and the face that stands for the
// system's default GUI font ("MS Sans Serif" in the records of the design).
#include <platform/win32/records.h>

#include <QFont>
#include <QString>

namespace platform {

// The system's general font family, "Liberation Sans" when Qt names none.
QString DefaultGuiFontName();

// A negative height is the em size in pixels, a positive one the cell height (ascent plus
// descent), 0 a 16-pixel em; weight 0 is normal. "MS Sans Serif" becomes the default GUI face.
QFont FontFromLogFont(const LOGFONTA &record);

// The inverse: height as minus the pixel size (the point size at 96 dpi when the font has none),
// weight, italic, underline, strike-out and the face cut to LF_FACESIZE - 1 bytes of UTF-8.
LOGFONTA LogFontFromFont(const QFont &font);

} // namespace platform
