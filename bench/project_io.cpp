// Saving and loading a large project against zlib's compress2/uncompress of the same rows, and
// an undo snapshot against a deep copy of the chart's grids and picture, in the same run.
// The picture is the largest wallpaper photograph scaled and cropped to 2560 x 1600.
#include "ratio_reporter.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>

#include <testing/test_appcontext.h>

#include <QBuffer>
#include <QDirIterator>
#include <QImage>

#include <zlib.h>

#include <cstring>

namespace {

using namespace lacewyn;

// A grid holds 1000 x 1000 cells of three bytes, about 3 MB. Two grids for each of the five layers
// and two more for the document make some 36 MB, beside about 12 MB of picture (2560 x 1600 x 3).
constexpr int kChartSide = 1000;
constexpr int kLayers = 5;
constexpr int kPictureWidth = 2560, kPictureHeight = 1600;

// Gives null when the folder has no image or when the largest one cannot be decoded; no smaller
// file is tried in its place. The caller must test the result before use.
WAPtr Photograph() {
    QString best;
    qint64 bestSize = 0;
    QDirIterator it("/usr/share/wallpapers", {"*.jpg", "*.jpeg", "*.png"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.size() > bestSize) {
            best = info.filePath();
            bestSize = info.size();
        }
    }
    QImage image = best.isEmpty() ? QImage() : QImage(best);
    if (image.isNull())
        return {};
    // Expanding makes the scaled image cover the whole target, so the crop does not reach past its
    // edges. A 4000 x 3000 photograph becomes 2560 x 1920 and loses its bottom 320 rows. The last
    // step fixes three bytes a pixel, which the indexing below relies on.
    image =
        image.scaled(kPictureWidth, kPictureHeight, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
            .copy(0, 0, kPictureWidth, kPictureHeight)
            .convertToFormat(QImage::Format_BGR888);
    WAPtr picture(new KvWA2000::WA(WA_RGB, kPictureWidth, kPictureHeight, nullptr, false));
    auto access = picture->GetAccess();
    for (int y = 0; y < kPictureHeight; ++y) {
        const uchar *line = image.constScanLine(y);
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < kPictureWidth; ++x) { // BGR888 holds red first in memory
            row[3 * x] = line[3 * x + 2];
            row[3 * x + 1] = line[3 * x + 1];
            row[3 * x + 2] = line[3 * x];
        }
    }
    return picture;
}

// A chart of regions of flosses with some split cells, as a conversion makes.
WAPtr ChartGrid(int seed) {
    WAPtr grid(new KvWA2000::WA(WA_RGB, kChartSide, kChartSide, nullptr, false));
    auto access = grid->GetAccess();
    for (int y = 0; y < kChartSide; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < kChartSide; ++x) {
            // Blocks of 17 x 23 cells share an index, which rises by one from block to block and
            // wraps to 0 after 39: cell (20, 50) with seed 0 gives 1 + 2 = 3. The 40 must match
            // the floss count set in Fixture.
            row[3 * x] = static_cast<uint8_t>((x / 17 + y / 23 + seed) % 40);
            // With seed 0 the product is 0 along the first row and column, so those cells all get
            // 52 (26 << 1); with seed 7 none of them does.
            row[3 * x + 1] = static_cast<uint8_t>(((x * y + seed) % 97 == 0 ? 26 : 0) << 1);
            row[3 * x + 2] = 0;
        }
    }
    return grid;
}

// Members are built in this order and destroyed in reverse, so the application context is in force
// before the document exists and until it is gone. When there is no picture, ready stays false and
// the layers and grids are not filled either.
struct Fixture {
    TestAppContext app;
    ScopedApp scoped{app};
    CLacewyn40Doc doc;
    QByteArray saved;
    bool ready = false;

    Fixture() {
        doc.m_pPicture = Photograph();
        if (!doc.m_pPicture)
            return;
        doc.m_params.flosses.resize(40);
        for (int i = 0; i < kLayers; ++i) {
            auto layer = std::make_unique<CLayer>();
            layer->first = ChartGrid(i);
            layer->second = ChartGrid(i + 7);
            layer->current = i == 0;
            doc.m_layers.push_back(std::move(layer));
        }
        doc.m_pStitchImage = ChartGrid(0);
        doc.m_pSecondPlane = ChartGrid(7);
        QBuffer buffer(&saved);
        buffer.open(QIODevice::WriteOnly);
        WriteProject(doc, buffer);
        ready = true;
    }

    // Thirteen areas with this fixture: the picture, the two document grids and two for each of
    // five layers. The pointers are borrowed from the document and must not outlive its areas.
    std::vector<const KvWA2000::WA *> WorkAreas() const {
        std::vector<const KvWA2000::WA *> areas{doc.m_pPicture.get(), doc.m_pStitchImage.get(),
                                                doc.m_pSecondPlane.get()};
        for (const auto &layer : doc.m_layers) {
            areas.push_back(layer->first.get());
            areas.push_back(layer->second.get());
        }
        return areas;
    }
};

// Built on the first call, which NEED_DATA makes ahead of the timed loops, so finding the
// photograph and the first save are not measured.
Fixture &Data() {
    static Fixture fixture;
    return fixture;
}

// Packs the rows end to end, each at its full GetBPLine length, so any padding is included.
std::vector<uint8_t> Rows(const KvWA2000::WA &area) {
    const size_t stride = static_cast<size_t>(area.GetBPLine());
    std::vector<uint8_t> rows(stride * static_cast<size_t>(area.GetH()));
    const auto access = area.GetReadAccess();
    for (int y = 0; y < area.GetH(); ++y)
        std::memcpy(rows.data() + stride * static_cast<size_t>(y), access->GetReadRow(y), stride);
    return rows;
}

// A macro, because the return has to leave the benchmark itself. A skipped run carries an error,
// RatioReporter keeps no time for it, and PrintRatio then prints nothing for its pair.
#define NEED_DATA(state)                                                                                     \
    if (!Data().ready) {                                                                                     \
        state.SkipWithError("no wallpaper photograph under /usr/share/wallpapers");                          \
        return;                                                                                              \
    }

void BM_SaveProject(benchmark::State &state) {
    NEED_DATA(state);
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        WriteProject(Data().doc, buffer);
        benchmark::DoNotOptimize(bytes.size());
    }
}

void BM_LoadProject(benchmark::State &state) {
    NEED_DATA(state);
    for (auto _ : state) {
        // QByteArray shares its bytes on copy, so this adds next to nothing to the measured load.
        QByteArray bytes = Data().saved;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(LoadDetachedProject(buffer, "bench.cse"));
    }
}

// zlib on the rows of every work area, each area in one call: the same data, no archive.
void BM_ZlibCompress2(benchmark::State &state) {
    NEED_DATA(state);
    for (auto _ : state)
        for (const KvWA2000::WA *area : Data().WorkAreas()) {
            const std::vector<uint8_t> rows = Rows(*area);
            std::vector<uint8_t> out(compressBound(rows.size()));
            // On entry the room in out, on return the compressed length; compressBound makes the
            // room enough for the worst case.
            uLongf size = out.size();
            compress2(out.data(), &size, rows.data(), rows.size(), Z_DEFAULT_COMPRESSION);
            benchmark::DoNotOptimize(size);
        }
}

void BM_ZlibUncompress(benchmark::State &state) {
    NEED_DATA(state);
    // Packed once, outside the timing. The raw size is kept beside the data because uncompress
    // must be told how much room the output has.
    std::vector<std::pair<std::vector<uint8_t>, size_t>> packed;
    for (const KvWA2000::WA *area : Data().WorkAreas()) {
        const std::vector<uint8_t> rows = Rows(*area);
        std::vector<uint8_t> out(compressBound(rows.size()));
        uLongf size = out.size();
        compress2(out.data(), &size, rows.data(), rows.size(), Z_DEFAULT_COMPRESSION);
        out.resize(size);
        packed.emplace_back(std::move(out), rows.size());
    }
    for (auto _ : state)
        for (const auto &[data, rawSize] : packed) {
            std::vector<uint8_t> rows(rawSize);
            uLongf size = rawSize;
            uncompress(rows.data(), &size, data.data(), data.size());
            benchmark::DoNotOptimize(rows.data());
        }
}

void BM_PushUndo(benchmark::State &state) {
    NEED_DATA(state);
    Data().doc.SetModifiedFlag(false);
    for (auto _ : state)
        Data().doc.PushUndo();
    Data().doc.ClearChartUndo();
}

void BM_DeepCopyGridsAndPicture(benchmark::State &state) {
    NEED_DATA(state);
    for (auto _ : state)
        for (const KvWA2000::WA *area : Data().WorkAreas()) {
            // Each copy is freed before the next area is copied, so allocation and release both
            // count.
            WAPtr copy(new KvWA2000::WA(area->GetType(), area->GetW(), area->GetH(), nullptr, false));
            const auto from = area->GetReadAccess();
            const auto to = copy->GetAccess();
            for (int y = 0; y < area->GetH(); ++y)
                std::memcpy(to->GetWriteRow(y), from->GetReadRow(y), static_cast<size_t>(area->GetBPLine()));
            benchmark::DoNotOptimize(copy.get());
        }
}

// MinTime adds /min_time:2.000 to the reported name, and main must look the run up by that full
// name.
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PushUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepCopyGridsAndPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The last argument is only printed as the target; a ratio above it does not change the exit
    // code.
    reporter.PrintRatio("BM_SaveProject/min_time:2.000", "BM_ZlibCompress2/min_time:2.000", 1.3);
    reporter.PrintRatio("BM_LoadProject/min_time:2.000", "BM_ZlibUncompress/min_time:2.000", 1.3);
    reporter.PrintRatio("BM_PushUndo", "BM_DeepCopyGridsAndPicture", 0.05);
    benchmark::Shutdown();
    return 0;
}
