// Insert Picture of a real photograph into a 1000 x 1000 selection with 200 flosses (file reading
// and repainting excluded), against the same million sampled pixels through the nearest-floss
// search in a plain loop.
#include "ratio_reporter.h"

#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/settings/settings_commands.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/tools/chart_tools.h>
#include <platform/kvdith/nearest_grid.h>

#include <testing/test_appcontext.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using lacewyn::CLacewyn40Doc;
using lacewyn::WAPtr;

// main leaves early when this file cannot be decoded, so the benchmarks dereference ThePhoto()
// without a check.
constexpr char kPhoto[] = "/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg";
constexpr int kSide = 1000;
constexpr int kFlosses = 200;

// The photograph as a bottom-up 24-bit work area, decoded once.
const WAPtr &ThePhoto() {
    // A function-local static, so the lambda runs on the first call alone. A failed decode is
    // cached too, as an empty pointer. main makes that first call, which keeps decoding out of the
    // timings.
    static const WAPtr photo = [] {
        const QImage image = QImage(kPhoto).convertToFormat(QImage::Format_RGB888);
        if (image.isNull())
            return WAPtr();
        WAPtr wa(new KvWA2000::WA(WA_RGB, image.width(), image.height(), nullptr, false));
        const auto access = wa->GetAccess();
        for (int y = 0; y < image.height(); ++y) {
            const uchar *rgb = image.constScanLine(image.height() - 1 - y);
            uint8_t *bgr = access->GetWriteRow(y);
            for (int x = 0; x < image.width(); ++x) {
                // RGB888 keeps red in the first byte while the work area's rows are filled blue
                // first, so bytes 0 and 2 change places.
                bgr[3 * x] = rgb[3 * x + 2];
                bgr[3 * x + 1] = rgb[3 * x + 1];
                bgr[3 * x + 2] = rgb[3 * x];
            }
        }
        return wa;
    }();
    return photo;
}

// The multipliers are odd, so over i below 256 no channel value repeats and the 200 colors are all
// different. For i = 5 the color is 265 % 256 = 9, 485 % 256 = 229, 755 % 256 = 243. Both
// benchmarks call this, so they search the same set.
std::vector<lacewyn::CFlossColor> SpreadFlosses() {
    std::vector<lacewyn::CFlossColor> flosses;
    for (int i = 0; i < kFlosses; ++i)
        flosses.push_back(lacewyn::CFlossColor{"B",
                                               {},
                                               "F",
                                               i,
                                               i,
                                               static_cast<uint8_t>(i * 53 % 256),
                                               static_cast<uint8_t>(i * 97 % 256),
                                               static_cast<uint8_t>(i * 151 % 256)});
    return flosses;
}

// Stands in for the file dialogs and the disk: the open question gets a fixed name at once, and
// ReadPicture ignores the name it is given and hands out the photograph decoded earlier.
class PhotoFiles : public lacewyn::PictureFileService {
public:
    WAPtr ReadPicture(QWidget *, const QString &, int) override { return ThePhoto(); }
    std::vector<std::pair<QString, QString>> ReadFormats() override { return {}; }
    QString AskOpenPicture(QWidget *, const QString &, const QString &) override {
        return QStringLiteral("photo.jpg");
    }
    bool AskSavePicture(QWidget *, QString &) override { return false; }
    bool WritePicture(QWidget *, KvWA2000::WA &, const QString &, const QString &) override { return false; }
};

// Refuses whatever it is asked, with nullopt, false or an empty string, so no dialog can hold up a
// timed run.
class NoPrompts : public lacewyn::SettingsPrompts {
public:
    std::optional<int> ChooseStitchKind(int) override { return std::nullopt; }
    std::optional<lacewyn::CanvasSizeAnswer> AskCanvasSize(const lacewyn::CanvasSizeRequest &) override {
        return std::nullopt;
    }
    std::optional<lacewyn::CanvasRequest> AskCanvas(const lacewyn::CanvasRequest &) override {
        return std::nullopt;
    }
    bool SelectColor(CLacewyn40Doc &, lacewyn::CStitchParams &, int &) override { return false; }
    bool ChooseSymbol(const lacewyn::SymbolRequest &, lacewyn::FlossArray &) override { return false; }
    bool EditFlossColors(CLacewyn40Doc &, int &) override { return false; }
    void ConvertingOptions(CLacewyn40Doc &) override {}
    QString AskProjectFile() override { return {}; }
};

// The document, selection and command object are built once, outside the timed loop. Iterations
// share them, so from the second one on the picture goes over the result of the one before.
void BM_InsertPicture(benchmark::State &state) {
    lacewyn::TestAppContext app;
    lacewyn::ScopedApp scoped{app};
    CLacewyn40Doc doc;
    doc.m_params.flosses = SpreadFlosses();
    auto layer = std::make_unique<lacewyn::CLayer>(kSide, kSide);
    layer->current = 1;
    // The layer gets the address of the document's own array, which was filled above, instead of a
    // second list of flosses.
    layer->SetFlossArray(&doc.m_params.flosses);
    doc.m_layers.push_back(std::move(layer));
    doc.RebuildStitchImage();
    // Covers the whole layer, so one insertion concerns 1000 x 1000 = 1,000,000 cells, the number
    // of lookups BM_PlainLoop makes.
    const VXRect box{0, 0, kSide, kSide};
    FRAGMENT selection = CreateRectFrg(&box, 0);
    doc.SetSelection(selection);
    // The fragment made here stays this function's to delete, even after SetSelection has been
    // given it.
    DeleteFragment(selection);
    lacewyn::ChartTools tools(doc);
    NoPrompts prompts;
    lacewyn::ServiceRegistry services;
    services.Provide(std::make_shared<PhotoFiles>());
    // Declared last and therefore destroyed first, before the document, tools, prompts and
    // services it was constructed with.
    lacewyn::SettingsCommands commands(doc, tools, prompts, services);
    for (auto _ : state)
        commands.InsertPicture();
}

void BM_PlainLoop(benchmark::State &state) {
    const auto flosses = SpreadFlosses();
    std::vector<PALETTEENTRY> palette;
    for (const auto &floss : flosses)
        palette.push_back({floss.red, floss.green, floss.blue, 0});
    const KvWA2000::WA &photo = *ThePhoto();
    const int width = photo.GetW(), height = photo.GetH();
    const auto pixels = photo.GetReadAccess();
    for (auto _ : state) {
        // Built inside the loop, so setting up the search structure is part of the measured time,
        // once per million lookups.
        NearestGrid nearest(palette);
        long long sum = 0;
        for (int r = 0; r < kSide; ++r) {
            // Scales the cell row to a photograph row, rounding down: with a height of 1600, r =
            // 999 gives 1598. As r stays below kSide, the result stays below the height.
            const uint8_t *row = pixels->GetReadRow(static_cast<int>(int64_t{r} * height / kSide));
            for (int c = 0; c < kSide; ++c) {
                // The division comes before the factor 3, so the offset falls on the start of a
                // pixel. With a width of 2560, c = 999 gives pixel 2557 and byte 7671.
                const uint8_t *bgr = row + 3 * (int64_t{c} * width / kSide);
                // The pixel is stored blue first, while the palette above was filled red, green,
                // blue, hence the reversed indexes. The sum gives the lookups a result that the
                // compiler must keep.
                sum += nearest.Find(bgr[2], bgr[1], bgr[0]);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

// UseRealTime appends "/real_time" to the reported name, and main looks the results up by that
// full name.
BENCHMARK(BM_InsertPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    QGuiApplication qt(argc, argv);
    // A missing photograph ends the program with 0, so a machine without the package does not
    // count as a failure.
    if (!ThePhoto()) {
        std::printf("%s is missing (package plasma-workspace-wallpapers)\n", kPhoto);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_InsertPicture/real_time", "BM_PlainLoop/real_time", 1.3);
    benchmark::Shutdown();
    return 0;
}
