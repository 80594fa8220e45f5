#include <lacewyn/document/model/stitch_params.h>

#include <lacewyn/appcontext.h>
#include <platform/win32/cp1252.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <numeric>

namespace lacewyn {

namespace {

constexpr int kGlyphSide = 32;

int ScreenDpiX() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? std::max(1, static_cast<int>(screen->logicalDotsPerInchX())) : 96;
}

// How much white the symbol leaves in a 32 x 32 cell: the sum of every channel of every pixel
// after drawing it black on white (larger is lighter). A symbol index no symbol has draws nothing.
int GlyphInk(int symbol) {
    QImage image(kGlyphSide, kGlyphSide, QImage::Format_RGB888);
    image.fill(Qt::white);
    const int tenths = std::max(1, 23040 / ScreenDpiX() / 2);
    const bool digits = App().Options().symbolsAsDigits != 0;
    QFont font(digits ? QString::fromLatin1(kDigitFontFamily) : QString::fromLatin1(kSymbolFontFamily));
    font.setPointSizeF(digits ? tenths / 10.0 : tenths * 3 / 2 / 10.0);
    font.setStyleStrategy(QFont::NoAntialias);
    QString text;
    if (digits)
        text = QString::number(symbol + 1);
    else if (symbol >= 0 && symbol <= 255)
        text = QString(QChar(cp1252::ToUnicode(App().SymbolTable()[static_cast<size_t>(symbol)])));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, kGlyphSide, kGlyphSide), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    int sum = 0;
    for (int y = 0; y < kGlyphSide; ++y) {
        const uchar *row = image.constScanLine(y);
        sum = std::accumulate(row, row + 3 * kGlyphSide, sum);
    }
    return sum;
}

} // namespace

void CStitchParams::SortSymbolsByLightness() {
    struct Keyed {
        int key;
        int value;
    };
    std::vector<Keyed> byInk;
    std::vector<Keyed> byLightness;
    for (int i = 0; i < FlossCount(); ++i) {
        const CFlossColor &floss = flosses[static_cast<size_t>(i)];
        byInk.push_back({GlyphInk(floss.symbol), floss.symbol});
        byLightness.push_back({floss.red + floss.green + floss.blue, i});
    }
    auto byKey = [](const Keyed &a, const Keyed &b) { return a.key < b.key; };
    std::stable_sort(byInk.begin(), byInk.end(), byKey);
    std::stable_sort(byLightness.begin(), byLightness.end(), byKey);
    // The darkest floss gets the symbol that leaves the least white.
    for (size_t m = 0; m < byInk.size(); ++m)
        flosses[static_cast<size_t>(byLightness[m].value)].symbol = byInk[m].value;
}

} // namespace lacewyn
