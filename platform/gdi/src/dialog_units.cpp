/*
 * Picks a dialog template's font and derives from its metrics two base sizes, fixed at
 * construction, by which the conversions scale units with rounding.
 */
#include <platform/gdi/dialog_units.h>
#include <platform/gdi/gdi.h>
#include <platform/gdi/logfont.h>
#include <platform/win32/muldiv.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

QString TemplateFontFace(const QString &face) {
    for (const char *system : {"MS Shell Dlg", "Small Fonts", "MS Sans Serif"})
        if (face.compare(QLatin1String(system), Qt::CaseInsensitive) == 0)
            return DefaultGuiFontName();
    return face.isEmpty() ? DefaultGuiFontName() : face;
}

QFont TemplateFont(const QString &face, int tenths) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    QFont font(TemplateFontFace(face));
    // Without a screen 96 dpi is assumed: 90 tenths then give 90 * 96 / 720 = 12 pixels.
    font.setPixelSize(PointFontPixelSize(tenths, screen ? qRound(screen->logicalDotsPerInchY()) : 96));
    return font;
}

DialogUnits::DialogUnits(const QFont &font) {
    const QFontMetrics metrics(font);
    // The system's average width: the 52 Latin letters, halved with rounding.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Letters 338 pixels wide in all give 338 / 26 = 13, then 14 / 2 = 7.
    baseX_ = (letters / 26 + 1) / 2;
    baseY_ = metrics.height();
}

int DialogUnits::X(int units) const {
    return MulDiv(units, baseX_, 4);
}

int DialogUnits::Y(int units) const {
    return MulDiv(units, baseY_, 8);
}

// Sizes are differences of converted edges, so neighbours in units also meet in pixels. With
// baseY_ 13, y 1 and height 1 give edges 2 and 3, a height of 1, where Size gives 2.
QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    const int left = X(x), top = Y(y);
    return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

QSize DialogUnits::Size(int width, int height) const {
    return QSize(X(width), Y(height));
}

} // namespace platform
