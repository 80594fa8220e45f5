/*
 * Registers the chart symbol font from a folder, whose path must end with a slash, and warns and
 * answers false if that fails.
 */
#include <lacewyn/services/symbol_font.h>

#include <lacewyn/appcontext.h>

#include <QFont>
#include <QFontDatabase>
#include <QtDebug>

namespace lacewyn {

bool LoadChartSymbolFont(const QString &folder) {
    // Set before the font is loaded, so the substitute for the digit family holds even when
    // loading fails.
    QFont::insertSubstitution(QString::fromLatin1(kDigitFontFamily), QStringLiteral("Liberation Sans"));
    const QString path = folder + QString::fromLatin1(kSymbolFontFile);
    if (QFontDatabase::addApplicationFont(path) < 0) {
        qWarning("cannot load the chart symbol font %s", qUtf8Printable(path));
        return false;
    }
    return true;
}

} // namespace lacewyn
