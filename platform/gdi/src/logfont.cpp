/*
 * Converts Windows LOGFONTA records to QFont and back. The way in settles the face, then a pixel
 * size, then weight and style flags; the way out takes the size in pixels and writes it as a
 * negative height. A record with a negative height therefore keeps it on the round trip, while a
 * zero or positive height comes back as the negative of the pixel size it led to.
 */
#include <platform/gdi/logfont.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr int kDefaultLogFontPixels = 16;
constexpr char kDesignGuiFace[] = "MS Sans Serif";

QString FaceOf(const LOGFONTA &record) {
    // The spare zero byte ends the string even when the name fills all LF_FACESIZE bytes.
    char face[LF_FACESIZE + 1] = {};
    std::copy(record.lfFaceName, record.lfFaceName + LF_FACESIZE, face);
    const QString name = QString::fromUtf8(face);
    return name.compare(QLatin1String(kDesignGuiFace), Qt::CaseInsensitive) == 0 ? DefaultGuiFontName()
                                                                                 : name;
}

} // namespace

QString DefaultGuiFontName() {
    const QString family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    return family.isEmpty() ? QStringLiteral("Liberation Sans") : family;
}

QFont FontFromLogFont(const LOGFONTA &record) {
    QFont font(FaceOf(record));
    const int height = record.lfHeight == 0 ? kDefaultLogFontPixels : std::abs(record.lfHeight);
    font.setPixelSize(std::max(height, 1));
    if (record.lfHeight > 0) {
        // A positive height is the cell height (ascent plus descent), not the em size.
        const QFontMetricsF metrics(font);
        const double cell = metrics.ascent() + metrics.descent();
        // The cell is taken to grow in step with the pixel size: a height of 16 whose font
        // measures a cell of 20 becomes 16 * 16 / 20 = 12.8, rounded to 13.
        if (cell > 0)
            font.setPixelSize(std::max(1, int(std::lround(double(height) * height / cell))));
    }
    font.setWeight(record.lfWeight == 0 ? QFont::Normal
                                        : QFont::Weight(std::clamp<int>(record.lfWeight, 1, 1000)));
    font.setItalic(record.lfItalic != 0);
    font.setUnderline(record.lfUnderline != 0);
    font.setStrikeOut(record.lfStrikeOut != 0);
    return font;
}

LOGFONTA LogFontFromFont(const QFont &font) {
    LOGFONTA record{};
    constexpr double kScreenPointsToPixels = 96.0 / 72.0;
    const int pixels =
        font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * kScreenPointsToPixels));
    record.lfHeight = -std::max(pixels, 1);
    record.lfWeight = font.weight();
    record.lfItalic = font.italic() ? 1 : 0;
    record.lfUnderline = font.underline() ? 1 : 0;
    record.lfStrikeOut = font.strikeOut() ? 1 : 0;
    // The cut counts UTF-8 bytes and leaves the last byte zero, from record{}, as the terminator.
    const QByteArray face = font.family().toUtf8().left(LF_FACESIZE - 1);
    std::memcpy(record.lfFaceName, face.constData(), size_t(face.size()));
    return record;
}

} // namespace platform
