#include <lacewyn/dialogkit/dialog_units.h>

#include <lacewyn/dialogkit/skin.h>
#include <platform/win32/muldiv.h>

#include <QFontMetrics>

namespace lacewyn {

DialogUnits::DialogUnits(const QString &face, int tenths) {
    const QFontMetrics metrics(KitFont(tenths, face));
    // The system's average width: the 52 Latin letters, halved with rounding.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = (letters / 26 + 1) / 2;
    baseY_ = metrics.height();
}

int DialogUnits::X(int units) const {
    return MulDiv(units, baseX_, 4);
}

int DialogUnits::Y(int units) const {
    return MulDiv(units, baseY_, 8);
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    const int left = X(x), top = Y(y);
    return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

QSize DialogUnits::Size(int width, int height) const {
    return QSize(X(width), Y(height));
}

} // namespace lacewyn
