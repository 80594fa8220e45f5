/*
 * Builds small charts in memory, draws them through the chart renderer into images, and compares
 * the resulting colours. A test gets a document from NewChart, writes cells with Set, picks a
 * display mode, and then calls PaintWhole, or ViewOf and Paint for a scrolled or clipped part.
 * Pixel and Rgb both drop the alpha byte, so their results can be compared directly.
 */
#pragma once
// A test application with the chart fonts, and small charts drawn into images.
#include "chart_fixtures.h"
#include "doc/fake_document_ui.h"
#include "layer_fixtures.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/render/chart_paint.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace lacewyn::testing_support {

struct FixtureFloss {
    uint8_t r, g, b;
};

class ChartRenderTest : public ::testing::Test {
protected:
    ChartRenderTest() {
        QFontDatabase::addApplicationFont(QStringLiteral(LACEWYN_BIN_DIR "/VXStitch.ttf"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        ui.view = &fakeView;
    }

    // A chart of columns x rows empty cells with the given flosses (symbol i for floss i).
    std::unique_ptr<CLacewyn40Doc> NewChart(int columns, int rows, const std::vector<FixtureFloss> &flosses) {
        auto doc = std::make_unique<CLacewyn40Doc>();
        doc->SetUi(&ui);
        doc->m_params.flosses.clear();
        for (size_t i = 0; i < flosses.size(); ++i)
            doc->m_params.flosses.push_back(CFlossColor{"Test",
                                                        {},
                                                        "F",
                                                        static_cast<int>(i),
                                                        static_cast<int>(i),
                                                        flosses[i].r,
                                                        flosses[i].g,
                                                        flosses[i].b});
        doc->m_params.BuildStitchBitmaps();
        doc->ResetCellBitmaps();
        auto layer = std::make_unique<CLayer>(columns, rows);
        layer->current = 1;
        doc->m_layers.push_back(std::move(layer));
        // The document borrows the planes of its layer, so they are read through m_layers after
        // the move, which leaves the local pointer null.
        doc->m_pStitchImage = doc->m_layers[0]->first;
        doc->m_pSecondPlane = doc->m_layers[0]->second;
        doc->m_nDisplayMode = DISPLAY_SYMBOLS;
        return doc;
    }

    // Rows count from the bottom: row 3 is the top of a four-row chart. The kind sits above bit 0
    // of the second byte, so kind 3 is stored as 6 and kind 33 as 66. Leaving out second writes
    // zeros over whatever that plane held.
    static void Set(CLacewyn40Doc &doc, int column, int row, int kind, int floss,
                    std::array<uint8_t, 3> second = {}) {
        SetCell(doc.m_pStitchImage, column, row,
                {static_cast<uint8_t>(floss), static_cast<uint8_t>(kind << 1), 0});
        SetCell(doc.m_pSecondPlane, column, row, second);
    }

    static ViewGeometry ViewOf(const CLacewyn40Doc &doc, int numerator = 1000, QPoint scroll = {0, 0}) {
        ViewGeometry view;
        view.cellSize = doc.GetCellSize();
        view.documentSize = doc.GetDocumentSize();
        view.numerator = numerator;
        view.scroll = scroll;
        return view;
    }

    // The client area of size drawn as the view's paint does: translated by the scroll
    // position and clipped to the area.
    static QImage Paint(CLacewyn40Doc &doc, const ViewGeometry &view, QSize size, QRect clip = {}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // Magenta marks pixels that nothing has painted; tests look for it to prove that a paint
        // drew nothing or left no gaps.
        image.fill(QColor(255, 0, 255));
        if (clip.isNull())
            clip = QRect(QPoint(0, 0), size);
        QPainter painter(&image);
        // The clip is set before the translation, so it stays in client coordinates.
        painter.setClipRect(clip);
        painter.translate(-view.scroll);
        Draw(ChartPaint{doc, view, painter, clip});
        return image;
    }

    static QImage PaintWhole(CLacewyn40Doc &doc, int numerator = 1000) {
        const ViewGeometry view = ViewOf(doc, numerator);
        const QSize total = view.ScrollTotal();
        // The extra pixel holds the closing outline: six columns of 16 end at x = 96, which needs
        // a width of 97.
        return Paint(doc, view, total + QSize(1, 1));
    }

    // Declared first, so the application exists before the other members and before the
    // constructor body uses the font database.
    ChartTestApp t;
    FakeDocumentUi ui;
    FakeView fakeView;
};

inline QRgb Pixel(const QImage &image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

inline QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b) & 0xFFFFFF;
}

} // namespace lacewyn::testing_support
