#pragma once
// A test application with one small brand, and a document wired to a fake UI.
#include "../chart_fixtures.h"
#include "../layer_fixtures.h"
#include "fake_document_ui.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <gtest/gtest.h>

namespace lacewyn::testing_support {

class DocTest : public ::testing::Test {
protected:
    DocTest() {
        t.AddBrand("Basic.dat", "Basic",
                   {{"Black", 310, 0, 0, 0},
                    {"White", 1, 255, 255, 255},
                    {"Red", 321, 200, 20, 30},
                    {"Green", 700, 10, 150, 40},
                    {"Blue", 820, 20, 40, 160}});
    }

    // A document with a base layer of width x height made current, composed into the chart.
    std::unique_ptr<CLacewyn40Doc> NewChart(int width, int height) {
        auto doc = std::make_unique<CLacewyn40Doc>();
        doc->SetUi(&ui);
        auto layer = std::make_unique<CLayer>(width, height);
        layer->current = 1;
        doc->m_layers.push_back(std::move(layer));
        doc->m_pStitchImage = WAPtr(new KvWA2000::WA(*doc->m_layers[0]->first, false));
        doc->m_pSecondPlane = WAPtr(new KvWA2000::WA(*doc->m_layers[0]->second, false));
        doc->m_nDisplayMode = DISPLAY_STITCHES;
        return doc;
    }

    ChartTestApp t;
    FakeDocumentUi ui;
};

} // namespace lacewyn::testing_support
