// Picture-to-chart conversion of a real photograph against a plain single-threaded loop (exact
// area average, brute-force nearest floss), with the mean CIEDE2000 of each chart printed beside
// ImageMagick's remap. --check verifies the colour-difference helper on the published 34 pairs,
// then the quality and time targets, and answers 1 when one is missed.
#include "ratio_reporter.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/picture/resample.h>
#include <platform/kvdith/nearest_grid.h>

#include <testing/test_appcontext.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using lacewyn::CLacewyn40Doc;
using lacewyn::RESAMPLE_BILINEAR;
using lacewyn::ResampleWA;
using lacewyn::WAPtr;

// Measures ConvertPicture at 32 and 255 flosses, first for colour error and then for time. main
// calls Measure for each floss count, which builds a document, converts the photo and scores the
// chart against two references, a bilinear resample and an exact area average. The two benchmarks
// then time the conversion and PlainLoop on documents from the same setup. The photo and the setup
// are function-local statics, built on first use and shared by everything after. Charts and
// reference colours are flat arrays with the bottom row first, so cell i means the same place in
// each of them.
constexpr char kPhoto[] = "/usr/share/wallpapers/Path/contents/images/2560x1600.jpg";
// Margins of one cell leave 300 x 188 of the canvas.
constexpr int kCanvasWidth = 302, kCanvasHeight = 190;
// At 2560:1600, 300 cells of width call for 187.5 of height, hence 187. ChartOf, AreaAverage and
// the ImageMagick geometry string all depend on these sizes.
constexpr int kTargetWidth = 300, kTargetHeight = 187;

struct Lab {
    double L, a, b;
};

// Decodes an sRGB channel from 0..255 to linear light in 0..1. The curve has a straight foot: 10
// gives 10 / 255 = 0.039, below 0.04045, so it is divided by 12.92 to about 0.003, while 11
// already takes the power branch.
double Linear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Goes from sRGB through linear XYZ to Lab. x and z are divided by the row sums of their weights,
// and the weights of y already add up to 1, so white (255, 255, 255) lands on L = 100 with a and b
// at about 0.
Lab ToLab(double r8, double g8, double b8) {
    const double r = Linear(r8), g = Linear(g8), b = Linear(b8);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The two branches meet at t = 216 / 24389, where both give 6 / 29. The straight part keeps
    // the slope finite near black, and t = 0 gives 16 / 116, which makes L exactly 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Both colours go through the same steps: a is rescaled, chroma and hue are taken from the
// rescaled a, and the three differences are divided by weights that depend on the pair's means.
// Angles are held in degrees and converted only at the trigonometric calls.
double Ciede2000(const Lab &p, const Lab &q) {
    const double kPi = 3.14159265358979323846;
    auto deg = [&](double r) { return r * 180 / kPi; };
    auto rad = [&](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cm = (c1 + c2) / 2;
    // Stretches a for weakly coloured pairs: g is 0.5 when the mean chroma is 0 and falls towards
    // 0 as chroma grows far past 25. One g serves both colours, so they stay on a common scale.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double C1 = std::hypot(a1, p.b), C2 = std::hypot(a2, q.b);
    // atan2 answers in -180..180, and negative angles are moved up by 360 so that the mean hue
    // below can work in 0..360. A grey has no hue and gets 0, a value the mean hue relies on.
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = C2 - C1;
    // Takes the shorter way round the circle: hues 350 and 10 differ by -340, which becomes +20.
    // With a grey on either side the difference stays 0.
    double dh = 0;
    if (C1 * C2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    // Turns the hue angle into a distance comparable with dL and dC, using the geometric mean of
    // the chromas, so the same angle weighs less between dull colours.
    const double dH = 2 * std::sqrt(C1 * C2) * std::sin(rad(dh / 2));
    const double Lm = (p.L + q.L) / 2, Cm = (C1 + C2) / 2;
    // The plain sum is already right when one colour is grey, since its hue is 0 and the sum is
    // the other's hue. Otherwise the mean has to lie on the shorter arc: 300 and 20 are 280 apart
    // with a sum of 320, so the result is (320 + 360) / 2 = 340 and not 160.
    double hm = h1 + h2;
    if (C1 * C2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hm = (h1 + h2) / 2;
        else
            hm = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
                     0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    // The rotation term matters around hue 275, in the blues, where dTheta peaks at 30 degrees. It
    // fades quickly to either side, and rc shrinks it further for low chroma. rt is negative there
    // and couples the chroma and hue differences.
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(Cm, 7) / (std::pow(Cm, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(Lm - 50, 2) / std::sqrt(20 + std::pow(Lm - 50, 2));
    const double sc = 1 + 0.045 * Cm, sh = 1 + 0.015 * Cm * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

// Sharma, Wu and Dalal (2005), table 1.
constexpr double kSharmaPairs[34][7] = {
    {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
    {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
    {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
    {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
    {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
    {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
    {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
    {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
    {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
    {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
    {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
    {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
    {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
    {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
    {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
    {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
    {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
    {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
    {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
    {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
};

// Each row holds two Lab triples and the expected difference. The first mismatch is printed and
// ends the loop, so later rows may be wrong as well.
bool CiedeMatchesThePublishedPairs() {
    for (const auto &pair : kSharmaPairs) {
        const double got = Ciede2000({pair[0], pair[1], pair[2]}, {pair[3], pair[4], pair[5]});
        // The table has four decimals, hence this tolerance. Several rows sit on the 180 degree
        // hue switch: moving the second b from 0.0010 to 0.0011 changes the expected value from
        // 7.1792 to 7.2195, so a wrong comparison in either hue branch shows up here.
        if (std::abs(got - pair[6]) > 1e-4) {
            std::printf("CIEDE2000 helper: %.4f instead of %.4f\n", got, pair[6]);
            return false;
        }
    }
    return true;
}

// The photograph, decoded once: 24-bit rows bottom-up, as pictures are held.
struct Photo {
    // Top-down rows in red, green, blue order, read directly by AreaAverage.
    QImage image;
    // The same pixels as the documents take them, with rows reversed and the bytes in blue, green,
    // red order.
    WAPtr picture;
};

// Decoding happens on the first call, which main makes before any measuring. If the file can't be
// read, image is null and picture stays empty, so callers other than main rely on main having
// returned early.
const Photo &ThePhoto() {
    static const Photo photo = [] {
        Photo p;
        p.image = QImage(kPhoto).convertToFormat(QImage::Format_RGB888);
        if (p.image.isNull())
            return p;
        const int w = p.image.width(), h = p.image.height();
        p.picture = WAPtr(new KvWA2000::WA(WA_RGB, w, h, nullptr, false));
        const auto access = p.picture->GetAccess();
        for (int y = 0; y < h; ++y) {
            // Row 0 of the picture takes the last image line, 1599 for a height of 1600.
            const uchar *line = p.image.constScanLine(h - 1 - y);
            uint8_t *row = access->GetWriteRow(y);
            for (int x = 0; x < w; ++x) {
                row[3 * x] = line[3 * x + 2];
                row[3 * x + 1] = line[3 * x + 1];
                row[3 * x + 2] = line[3 * x];
            }
        }
        return p;
    }();
    return photo;
}

// An application with the largest shipped brand, and documents whose flosses were chosen for the
// photograph.
struct Setup {
    Setup() {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it exists, so
        // both have to outlive this constructor.
        static int argc = 1;
        static char name[] = "bench_convert";
        static char *argv[] = {name};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        QFile::copy(QStringLiteral(LACEWYN_BIN_DIR "/DMC.dat"), app.Folders().brand + "DMC.dat");
    }
    // Brand, canvas, margins and picture are set before the flosses are chosen. The benchmarks
    // call this outside their timed loops, so choosing the flosses isn't part of the conversion
    // time.
    std::unique_ptr<CLacewyn40Doc> Document(int flosses) {
        auto doc = std::make_unique<CLacewyn40Doc>();
        doc->m_params.brandPath = app.Folders().brand + "DMC.dat";
        doc->m_params.canvasWidth = kCanvasWidth;
        doc->m_params.canvasHeight = kCanvasHeight;
        doc->m_params.margins = {1, 1, 1, 1};
        doc->m_params.fabricAcross = doc->m_params.fabricDown = 552;
        doc->m_pPicture = ThePhoto().picture;
        doc->m_params.ChooseColorsForPicture(flosses, ThePhoto().picture.get());
        return doc;
    }
    // Declared before scoped, which is built from it. Members are destroyed in reverse order, so
    // app outlives the scope that refers to it.
    lacewyn::TestAppContext app;
    lacewyn::ScopedApp scoped{app};
};

Setup &TheSetup() {
    static Setup setup;
    return setup;
}

// Keeps the flosses in the document's order. A chart index therefore names the same floss in the
// document and in this palette, which MeanDifference depends on.
std::vector<PALETTEENTRY> PaletteOf(const CLacewyn40Doc &doc) {
    std::vector<PALETTEENTRY> palette;
    for (const auto &floss : doc.m_params.flosses)
        palette.push_back({floss.red, floss.green, floss.blue, 0});
    return palette;
}

// The exact area average of the photograph over kTargetWidth x kTargetHeight cells, rows
// bottom-up, as three doubles per cell.
std::vector<double> AreaAverage() {
    const QImage &image = ThePhoto().image;
    const int w = image.width(), h = image.height();
    // Photo pixels per cell, usually fractional: 2560 / 300 = 8.533 across and 1600 / 187 = 8.556
    // down.
    const double sx = double(w) / kTargetWidth, sy = double(h) / kTargetHeight;
    std::vector<double> out(3 * kTargetWidth * kTargetHeight, 0.0);
    for (int ty = 0; ty < kTargetHeight; ++ty) {
        const double y0 = ty * sy, y1 = (ty + 1) * sy;
        for (int tx = 0; tx < kTargetWidth; ++tx) {
            const double x0 = tx * sx, x1 = (tx + 1) * sx;
            double sum[3] = {0, 0, 0}, area = 0;
            // Takes in every photo row the cell touches, even partly. The min with h keeps a
            // rounded-up last edge from reading past the image.
            for (int y = int(y0); y < std::min(h, int(std::ceil(y1))); ++y) {
                const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
                const uchar *line = image.constScanLine(y);
                for (int x = int(x0); x < std::min(w, int(std::ceil(x1))); ++x) {
                    // The weight is the part of the pixel inside the cell. Cell 1 spans 8.533 to
                    // 17.067 across, so pixel 8 counts 0.467, pixels 9 to 16 count 1 each and
                    // pixel 17 counts 0.067, times the row's own share.
                    const double wxy = wy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
                    for (int c = 0; c < 3; ++c)
                        sum[c] += wxy * line[3 * x + c];
                    area += wxy;
                }
            }
            // The image is read from the top but cells are stored from the bottom, so ty = 0 goes
            // to row 186.
            double *cell = &out[3 * ((kTargetHeight - 1 - ty) * kTargetWidth + tx)];
            for (int c = 0; c < 3; ++c)
                cell[c] = sum[c] / area;
        }
    }
    return out;
}

// The plain loop: area average, then the brute-force nearest floss of every cell.
std::vector<int> PlainLoop(const std::vector<PALETTEENTRY> &palette) {
    const std::vector<double> average = AreaAverage();
    std::vector<int> chart(kTargetWidth * kTargetHeight);
    // The averages are rounded to bytes for the search only. MeanDifference later compares against
    // the unrounded values.
    for (size_t i = 0; i < chart.size(); ++i)
        chart[i] = GetNearestPaletteIndex(palette, BYTE(std::lround(average[3 * i])),
                                          BYTE(std::lround(average[3 * i + 1])),
                                          BYTE(std::lround(average[3 * i + 2])));
    return chart;
}

// The document's chart cells inside the target, in the plain loop's order.
std::vector<int> ChartOf(const CLacewyn40Doc &doc) {
    std::vector<int> chart;
    const auto access = doc.m_pStitchImage->GetReadAccess();
    for (int y = 0; y < kTargetHeight; ++y) {
        // The offset of one, here and in x, skips the margin. The first byte of each three-byte
        // cell is the floss index, and one byte is enough for the 255 flosses used at most.
        const uint8_t *row = access->GetReadRow(y + 1);
        for (int x = 0; x < kTargetWidth; ++x)
            chart.push_back(row[3 * (x + 1)]);
    }
    return chart;
}

// Mean CIEDE2000 of a chart's floss colours against reference colours (red, green, blue per cell).
double MeanDifference(const std::vector<int> &chart, const std::vector<PALETTEENTRY> &palette,
                      const std::vector<double> &reference) {
    // The reference needs three doubles per chart cell in the same cell order, and each chart
    // value must be a valid palette index. The charts passed in have 300 x 187 = 56100 cells, so
    // the division is never by zero.
    double sum = 0;
    for (size_t i = 0; i < chart.size(); ++i) {
        const PALETTEENTRY &e = palette[size_t(chart[i])];
        sum += Ciede2000(ToLab(e.peRed, e.peGreen, e.peBlue),
                         ToLab(reference[3 * i], reference[3 * i + 1], reference[3 * i + 2]));
    }
    return sum / double(chart.size());
}

// One document is converted again on each pass, so decoding the photo and building the document
// stay out of the measured time.
void BM_ConvertPicture(benchmark::State &state) {
    auto doc = TheSetup().Document(int(state.range(0)));
    for (auto _ : state)
        doc->ConvertPicture(1);
}

// The area average is recomputed on each pass, so the reference time covers both the scaling and
// the floss search, as a whole conversion does.
void BM_PlainLoop(benchmark::State &state) {
    auto doc = TheSetup().Document(int(state.range(0)));
    const auto palette = PaletteOf(*doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainLoop(palette));
}

// UseRealTime appends "/real_time" to the benchmark names, and main looks the times up under those
// full names. A change to the arguments or options here has to be carried over there.
BENCHMARK(BM_ConvertPicture)->Arg(32)->Arg(255)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLoop)->Arg(32)->Arg(255)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Quality {
    // Both charts are scored against the bilinear resample, which separates the quality of the
    // floss choice from the quality of the scaling.
    double oursAgainstResampled, plainNearestAgainstResampled;
    // Scored against the exact area average, so scaling errors count too. The ImageMagick value is
    // -1 when it gave no usable picture.
    double oursAgainstAverage, plainAgainstAverage, magickAgainstAverage;
    double magickSeconds;
};

Quality Measure(int flosses) {
    auto doc = TheSetup().Document(flosses);
    doc->ConvertPicture(1);
    const auto palette = PaletteOf(*doc);
    const std::vector<int> ours = ChartOf(*doc);

    // Scaled from the bottom-up picture, so its rows already follow the chart order and need no
    // flip. It has no margin, unlike the chart that ChartOf reads.
    const WAPtr resampled(ResampleWA(ThePhoto().picture.get(), kTargetWidth, kTargetHeight, RESAMPLE_BILINEAR,
                                     false, {}, nullptr, nullptr)
                              .get());
    std::vector<double> resampledColours;
    std::vector<int> plainNearest;
    const auto access = resampled->GetReadAccess();
    for (int y = 0; y < kTargetHeight; ++y) {
        const uint8_t *row = access->GetReadRow(y);
        for (int x = 0; x < kTargetWidth; ++x) {
            resampledColours.insert(resampledColours.end(),
                                    {double(row[3 * x + 2]), double(row[3 * x + 1]), double(row[3 * x])});
            // An exhaustive search on the resampled pixels gives the yardstick for the floss
            // choice of the document.
            plainNearest.push_back(
                GetNearestPaletteIndex(palette, row[3 * x + 2], row[3 * x + 1], row[3 * x]));
        }
    }
    const std::vector<double> average = AreaAverage();
    Quality q{};
    q.oursAgainstResampled = MeanDifference(ours, palette, resampledColours);
    q.plainNearestAgainstResampled = MeanDifference(plainNearest, palette, resampledColours);
    q.oursAgainstAverage = MeanDifference(ours, palette, average);
    q.plainAgainstAverage = MeanDifference(PlainLoop(palette), palette, average);

    // ImageMagick's scale and remap to the same flosses, timed for information.
    QTemporaryDir dir;
    // One pixel per floss: -remap takes its allowed colours from the pixels of this picture.
    QImage swatch(int(palette.size()), 1, QImage::Format_RGB888);
    for (size_t i = 0; i < palette.size(); ++i)
        swatch.setPixel(int(i), 0, qRgb(palette[i].peRed, palette[i].peGreen, palette[i].peBlue));
    swatch.save(dir.filePath("flosses.png"));
    // The span covers starting the process, decoding the photo and writing the PNG as well as the
    // scaling and remapping.
    const auto start = std::chrono::steady_clock::now();
    // The exclamation mark forces the exact size regardless of aspect ratio, and the size has to
    // match kTargetWidth and kTargetHeight. "+dither" turns dithering off, so each pixel gets a
    // single matched floss as in the other charts.
    const int status =
        QProcess::execute("convert-im6.q16", {kPhoto, "-scale", "300x187!", "+dither", "-remap",
                                              dir.filePath("flosses.png"), dir.filePath("out.png")});
    q.magickSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const QImage magick = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB888);
    q.magickAgainstAverage = -1;
    // A tool that is absent or fails leaves the -1 in place and the run goes on, since this figure
    // is printed but not part of any target.
    if (status == 0 && magick.width() == kTargetWidth && magick.height() == kTargetHeight) {
        double sum = 0;
        for (int y = 0; y < kTargetHeight; ++y)
            for (int x = 0; x < kTargetWidth; ++x) {
                const QRgb c = magick.pixel(x, kTargetHeight - 1 - y);
                const double *r = &average[3 * (y * kTargetWidth + x)];
                sum += Ciede2000(ToLab(qRed(c), qGreen(c), qBlue(c)), ToLab(r[0], r[1], r[2]));
            }
        q.magickAgainstAverage = sum / (kTargetWidth * kTargetHeight);
    }
    std::printf(
        "%d flosses: mean CIEDE2000 against the resampled picture %.3f (plain nearest %.3f); against the "
        "area average %.3f (plain loop %.3f, ImageMagick %.3f in %.2f s)\n",
        flosses, q.oursAgainstResampled, q.plainNearestAgainstResampled, q.oursAgainstAverage,
        q.plainAgainstAverage, q.magickAgainstAverage, q.magickSeconds);
    return q;
}

} // namespace

int main(int argc, char **argv) {
    bool check = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
            // Closes the gap so that benchmark::Initialize sees only its own options: {bench,
            // --check, --x} becomes {bench, --x} with argc 2.
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    // Without the photo nothing can be measured, which counts as a failure only under --check.
    if (ThePhoto().image.isNull()) {
        std::printf("%s is missing (package plasma-workspace-wallpapers)\n", kPhoto);
        return check ? 1 : 0;
    }
    bool ok = CiedeMatchesThePublishedPairs();
    for (int flosses : {32, 255}) {
        const Quality q = Measure(flosses);
        // Measure has already run and printed by this point, so both floss counts are reported
        // even after an earlier miss. The floss choice must lie within 0.01 of the exhaustive
        // search, and the error against the area average may be at most a quarter above the plain
        // loop's.
        ok = ok && std::abs(q.oursAgainstResampled - q.plainNearestAgainstResampled) <= 0.01 &&
             q.oursAgainstAverage <= 1.25 * q.plainAgainstAverage;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ConvertPicture/32/real_time", "BM_PlainLoop/32/real_time", 1.2);
    reporter.PrintRatio("BM_ConvertPicture/255/real_time", "BM_PlainLoop/255/real_time", 1.0);
    // Uses at(), so each name has to belong to a benchmark that ran. With --check, a filter that
    // leaves out one of the four breaks this lookup.
    auto ratio = [&](const char *ours, const char *reference) {
        return reporter.times.at(ours) / reporter.times.at(reference);
    };
    // Time limits count only under --check. In a plain run the closing message speaks for the
    // colour checks alone, and the exit code is 0 either way.
    if (check)
        ok = ok && ratio("BM_ConvertPicture/32/real_time", "BM_PlainLoop/32/real_time") <= 1.2 &&
             ratio("BM_ConvertPicture/255/real_time", "BM_PlainLoop/255/real_time") <= 1.0;
    benchmark::Shutdown();
    std::printf("%s\n", ok ? "targets met" : "a target was missed");
    return check && !ok ? 1 : 0;
}
