#pragma once
// A test application with printing's strings, and synthetic charts: saturated flosses, cells
// and back stitches set directly on a document's composed grids.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/layer.h>
#include <platform/testing/test_application.h>

#include <testing/test_appcontext.h>

#include <QColor>
#include <QGuiApplication>

#include <vector>

namespace lacewyn::print::testing_support {

inline std::vector<TestString> PrintStrings() {
    return {
#define LW_STRING(id, text) TestString{id, QStringLiteral(text)},
#include "../../strings.inc"
#undef LW_STRING
    };
}

inline void EnsureGuiApplication() {
    platform::testing::EnsureApplication<QGuiApplication>("print-test");
}

class PrintTestApp {
public:
    PrintTestApp() : app(kStandardLook, PrintStrings()) {}
    TestAppContext app;
    ScopedApp scoped{app};
};

// Distinct saturated colours around the hue circle.
inline FlossArray SaturatedFlosses(int count) {
    FlossArray flosses;
    for (int i = 0; i < count; ++i) {
        const QColor c = QColor::fromHsv((i * 360 / std::max(1, count)) % 360, 255, 230 - (i % 3) * 40);
        flosses.push_back(CFlossColor{QStringLiteral("Synthetic"),
                                      {},
                                      QStringLiteral("Colour %1").arg(i + 1),
                                      i + 1,
                                      i,
                                      static_cast<uint8_t>(c.red()),
                                      static_cast<uint8_t>(c.green()),
                                      static_cast<uint8_t>(c.blue())});
    }
    return flosses;
}

// A document whose composed chart is width x height empty cells with the given flosses.
inline std::unique_ptr<CLacewyn40Doc> NewChartDoc(int width, int height, FlossArray flosses) {
    auto doc = std::make_unique<CLacewyn40Doc>();
    doc->m_params.flosses = std::move(flosses);
    auto [first, second] = NewStitchGrids(width, height);
    doc->m_pStitchImage = first;
    doc->m_pSecondPlane = second;
    doc->m_nDisplayMode = DISPLAY_SYMBOLS;
    return doc;
}

// gridRow counts up from the chart's bottom; second: the split kinds' quarters 1-3.
inline void SetCell(CLacewyn40Doc &doc, int x, int gridRow, int floss, int kind,
                    std::array<uint8_t, 3> second = {0, 0, 0}) {
    uint8_t *p = doc.m_pStitchImage->GetAccess()->GetWriteRow(gridRow) + 3 * x;
    p[0] = static_cast<uint8_t>(floss);
    p[1] = static_cast<uint8_t>(kind << 1);
    p[2] = 0;
    uint8_t *q = doc.m_pSecondPlane->GetAccess()->GetWriteRow(gridRow) + 3 * x;
    q[0] = second[0];
    q[1] = second[1];
    q[2] = second[2];
}

// Every cell a full cross stitch, flosses taken in turn.
inline void FillChart(CLacewyn40Doc &doc, int colours) {
    const int w = doc.m_pStitchImage->GetW(), h = doc.m_pStitchImage->GetH();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetCell(doc, x, y, (x + y * w) % std::max(1, colours), 0);
}

inline void AddBackStitch(CLacewyn40Doc &doc, int x1, int y1, int x2, int y2, int floss) {
    doc.m_backStitches.Append(std::make_unique<CBackStitch>(x1, y1, x2, y2, floss, 1, &doc.m_params.flosses));
}

} // namespace lacewyn::print::testing_support
