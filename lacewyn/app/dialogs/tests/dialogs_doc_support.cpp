/*
 * Builds small chart documents in memory and turns their layer and stitch image into byte arrays,
 * so that a test can compare the state before and after a dialog has worked on them.
 * NewChartDocument sets flosses and canvas size first, then adds the base layer, and only after
 * that rebuilds the stitch image from it. The two byte helpers leave the document's images as they
 * are and return independent copies.
 */
#include "dialogs_doc_support.h"

#include <platform/archive/archive.h>

#include <QBuffer>

namespace lacewyn::test {

std::unique_ptr<CLacewyn40Doc> NewChartDocument(int width, int height, int flossCount) {
    auto doc = std::make_unique<CLacewyn40Doc>();
    doc->m_params.flosses.clear();
    for (int i = 0; i < flossCount; ++i) {
        // Spreads the greys over the full range: three flosses get 0, 127 and 255. The max keeps a
        // single floss from dividing by zero and leaves it black.
        const auto grey = static_cast<uint8_t>(i * 255 / std::max(1, flossCount - 1));
        doc->m_params.flosses.push_back(CFlossColor{"Test", {}, "F", i, i, grey, grey, grey});
    }
    doc->m_params.flossesChosen = 1;
    doc->m_params.canvasWidth = width;
    doc->m_params.canvasHeight = height;
    doc->m_params.BuildStitchBitmaps();
    auto layer = std::make_unique<CLayer>(width, height);
    layer->current = 1;
    doc->m_layers.push_back(std::move(layer));
    doc->RebuildStitchImage();
    auto *picture = new KvWA2000::WA(WA_RGB, width, height, nullptr, true);
    {
        // The inner block ends the write access before the picture is handed to the document.
        auto access = picture->GetAccess();
        for (int y = 0; y < height; ++y) {
            uint8_t *row = access->GetWriteRow(y);
            // x counts bytes, so x / 3 is the pixel column and its three channels get the same
            // grey. A width of 5 gives 0, 63, 127, 191 and 255.
            for (int x = 0; x < 3 * width; ++x)
                row[x] = static_cast<uint8_t>(x / 3 * 255 / std::max(1, width - 1));
        }
    }
    doc->m_pPicture = WAPtr(picture);
    // WAPtr holds its own reference by now, so the one from creation is given back.
    picture->Release();
    doc->m_nDisplayMode = DISPLAY_STITCHES;
    return doc;
}

QByteArray SerialisedLayer(CLayer &layer) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The archive is destroyed before bytes is returned, so whatever it writes on closing is
        // included.
        Archive archive(buffer, Archive::Store);
        layer.Serialize(archive);
    }
    return bytes;
}

// Returns an empty array when there is no stitch image. Taking 3 * width bytes of each row leaves
// out any padding at the row's end.
QByteArray StitchImageBytes(const CLacewyn40Doc &doc) {
    QByteArray bytes;
    if (!doc.m_pStitchImage)
        return bytes;
    auto access = doc.m_pStitchImage->GetReadAccess();
    for (int y = 0; y < doc.m_pStitchImage->GetH(); ++y)
        bytes.append(reinterpret_cast<const char *>(access->GetReadRow(y)), 3 * doc.m_pStitchImage->GetW());
    return bytes;
}

} // namespace lacewyn::test
