#pragma once
#include <QString>

namespace lacewyn {

// The family of the system's general GUI font, as the font system resolves it; never empty.
// Needs a GUI application.
QString GetDefaultGuiFontName();

} // namespace lacewyn
