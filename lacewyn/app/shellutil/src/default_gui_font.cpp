#include <lacewyn/shellutil/default_gui_font.h>

#include <QFontDatabase>
#include <QFontInfo>

namespace lacewyn {

QString GetDefaultGuiFontName() {
    const QString family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    return family.isEmpty() ? QStringLiteral("Liberation Sans") : family;
}

} // namespace lacewyn
