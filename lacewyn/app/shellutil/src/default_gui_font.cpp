/*
 * Passes on the platform layer's default GUI font name unchanged.
 */
#include <lacewyn/shellutil/default_gui_font.h>

#include <platform/gdi/logfont.h>

namespace lacewyn {

QString GetDefaultGuiFontName() {
    return platform::DefaultGuiFontName();
}

} // namespace lacewyn
