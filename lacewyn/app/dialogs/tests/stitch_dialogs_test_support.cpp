/*
 * Provides the application and the document for the stitch dialog tests. The fixture starts with
 * three flosses and no layer, and MakeChart adds the chart for tests that need one.
 */
#include "stitch_dialogs_test_support.h"

#include "testing/fusion_application.h"

#include <lacewyn/document/model/layer.h>

namespace lacewyn::test {
namespace {

// GoogleTest owns the environment once it is added. The variable exists so that the registration
// runs at static initialisation.
[[maybe_unused]] testing::Environment *const g_environment =
    testing::AddGlobalTestEnvironment(new FusionApplicationEnvironment("lacewyn_stitch_dialogs_tests"));

} // namespace

CFlossColor TestFloss(const char *name, int number, int symbol) {
    CFlossColor floss;
    floss.brandName = QStringLiteral("Basic");
    floss.name = QString::fromLatin1(name);
    floss.number = number;
    floss.symbol = symbol;
    return floss;
}

StitchDialogTest::StitchDialogTest() {
    // The order matters: tests name a floss by its index here, so 0 is Black, 1 is Red and 2 is
    // Blue.
    doc->m_params.flosses = {TestFloss("Black", 310, 0), TestFloss("Red", 321, 1), TestFloss("Blue", 820, 2)};
}

// Expects a document without layers, since the images are made from m_layers[0], which is the new
// layer only then.
void StitchDialogTest::MakeChart(int width, int height) {
    auto layer = std::make_unique<CLayer>(width, height);
    layer->current = 1;
    doc->m_layers.push_back(std::move(layer));
    doc->m_pStitchImage = WAPtr(new KvWA2000::WA(*doc->m_layers[0]->first, false));
    doc->m_pSecondPlane = WAPtr(new KvWA2000::WA(*doc->m_layers[0]->second, false));
    doc->m_nDisplayMode = DISPLAY_SYMBOLS;
    doc->m_params.canvasWidth = width;
    doc->m_params.canvasHeight = height;
}

} // namespace lacewyn::test
