/*
 * Reads and writes a project and picks the reader for its form. Serialize writes only the current
 * form; on reading it looks at the first string and either goes on with ReadCurrentForm or rewinds
 * and hands a new archive to one of the older readers. WriteCurrentForm and ReadCurrentForm must
 * keep the same field order, as the fields follow each other without names. Both reading paths end
 * in ShareFlossArray, so stitches and knots refer to the flosses of the document that owns them.
 */
#include "project_load.h"

#include <lacewyn/document/project/project_file.h>

#include <QIODevice>

namespace lacewyn {

namespace {

// The least a stored layer takes: seven int32, the angle, two "none" grids and two empty arrays.
constexpr uint32_t kMinLayerBytes = 2 + 7 * 4 + 8 + 2 * 12 + 2 * 2;

// An absent grid stays absent, so a chart without stitches gets a base layer without grids.
WAPtr CopyOf(const WAPtr &source) {
    return source ? WAPtr(new KvWA2000::WA(*source, false)) : WAPtr();
}

// The order of these writes is the file format. A field added or moved here needs the same change
// in ReadCurrentForm and in WriteSelectionAsProject, which writes the same sequence by hand.
void WriteCurrentForm(CLacewyn40Doc &doc, Archive &archive) {
    archive.WriteString(QString::fromLatin1(kProjectMagic));
    WriteWorkArea(archive, doc.m_pPicture.get());
    WriteWorkArea(archive, doc.m_pStitchImage.get());
    WriteWorkArea(archive, doc.m_pSecondPlane.get());
    archive.WriteInt32(doc.m_nPictureOrigin);
    archive.WriteInt32(doc.m_nDisplayMode);
    doc.m_params.Serialize(archive);
    archive.WriteString(doc.m_strPicturePath);
    doc.m_backStitches.Serialize(archive);
    doc.m_frenchKnots.Serialize(archive);
    archive.WriteCount(static_cast<uint32_t>(doc.m_layers.size()));
    for (const auto &layer : doc.m_layers) {
        archive.WriteObjectTag(CLayer::kClassName);
        layer->Serialize(archive);
    }
}

void ReadCurrentForm(CLacewyn40Doc &doc, Archive &archive) {
    doc.m_pPicture = ReadWorkArea(archive);
    doc.m_pStitchImage = ReadWorkArea(archive, kGridBandRows);
    doc.m_pSecondPlane = ReadWorkArea(archive, kGridBandRows);
    doc.m_nPictureOrigin = archive.ReadInt32();
    doc.m_nDisplayMode = archive.ReadInt32();
    doc.m_params.Serialize(archive);
    doc.m_strPicturePath = archive.ReadString();
    doc.m_backStitches.Serialize(archive);
    doc.m_frenchKnots.Serialize(archive);
    // A layer takes at least 2 + 28 + 8 + 24 + 4 = 66 bytes, and ReadCount is given that as the
    // least size of one entry.
    const uint32_t count = archive.ReadCount(kMinLayerBytes);
    for (uint32_t i = 0; i < count; ++i) {
        archive.ReadOwnedObjectTag(CLayer::kClassName);
        auto layer = std::make_unique<CLayer>();
        layer->Serialize(archive);
        // A layer joins the document only once it has been read completely.
        doc.m_layers.push_back(std::move(layer));
    }
    CheckLoadedChart(doc);
    // A count of 0 is valid: WriteSelectionAsProject stores its pieces that way. Such a project
    // gets one layer made from the composed grids, after these have been checked.
    if (doc.m_layers.empty())
        AppendBaseLayerFromDocument(doc);
    UpdateLayerThumbnails(doc);
}

// The first string, or an empty one when the file does not start with a string at all (an
// oldest-form project starts with a number).
QString ReadMagic(Archive &archive) {
    // A failed read may leave the device anywhere, so Serialize goes back to the saved position
    // before it tries another form.
    try {
        return archive.ReadString();
    } catch (const ArchiveException &) {
        return {};
    }
}

} // namespace

// Needs the document's grids and elements to be in place already. The floss pointers of the copied
// elements are put right later by ShareFlossArray.
void AppendBaseLayerFromDocument(CLacewyn40Doc &doc) {
    auto layer = std::make_unique<CLayer>();
    layer->first = CopyOf(doc.m_pStitchImage);
    layer->second = CopyOf(doc.m_pSecondPlane);
    layer->backStitches = doc.m_backStitches;
    layer->knots = doc.m_frenchKnots;
    // The other layers lose their mark first, so the new layer is the only current one.
    for (auto &other : doc.m_layers)
        other->current = 0;
    layer->current = 1;
    doc.m_layers.push_back(std::move(layer));
}

// The address is that of a member of this document, so this must run again whenever elements
// arrive from another document.
void ShareFlossArray(CLacewyn40Doc &doc) {
    const FlossArray *flosses = &doc.m_params.flosses;
    doc.m_backStitches.SetFlossArray(flosses);
    doc.m_frenchKnots.SetFlossArray(flosses);
    for (auto &layer : doc.m_layers)
        layer->SetFlossArray(flosses);
}

void UpdateLayerThumbnails(CLacewyn40Doc &doc) {
    for (auto &layer : doc.m_layers)
        layer->UpdateThumbnail(doc.m_params);
}

void CLacewyn40Doc::Serialize(Archive &archive) {
    if (archive.IsStoring()) {
        WriteCurrentForm(*this, archive);
        return;
    }
    QIODevice &device = archive.Device();
    // The position is kept instead of assuming 0, so a project can also be read from the middle of
    // a device.
    const int64_t start = device.pos();
    const QString magic = ReadMagic(archive);
    if (magic == QLatin1String(kProjectMagic)) {
        ReadCurrentForm(*this, archive);
    } else {
        // The older forms read the file again from its start through an archive of their own.
        if (!device.seek(start))
            Archive::Fail(ArchiveException::BadIndex, "cannot reposition the project file");
        Archive again(device, Archive::Load);
        try {
            // Case is ignored here, and LoadFormat20 then separates the exact spelling from the
            // others. Any string that matches none of the known ones, the empty one included,
            // leads to the oldest form.
            if (magic.compare(QLatin1String("LACEWYN20"), Qt::CaseInsensitive) == 0) {
                LoadFormat20(again);
            } else if (magic.compare(QLatin1String("Lacewyn30"), Qt::CaseInsensitive) == 0) {
                LoadFormat30(again);
            } else if (!LoadOldestFormat(again)) {
                Archive::Fail(ArchiveException::BadIndex, "not a project file");
            }
        } catch (const ArchiveException &error) {
            // Failures of the older readers leave with the single cause BadIndex: one that has it
            // already passes unchanged, and the rest are wrapped with their text kept.
            if (error.cause() == ArchiveException::BadIndex)
                throw;
            Archive::Fail(ArchiveException::BadIndex, std::string("damaged older project: ") + error.what());
        } catch (const std::exception &error) {
            Archive::Fail(ArchiveException::BadIndex, std::string("damaged older project: ") + error.what());
        }
        // Runs only after an older reader has succeeded, when the parameters the bitmaps are built
        // from are complete.
        m_params.BuildStitchBitmaps();
        ResetCellBitmaps();
    }
    ShareFlossArray(*this);
}

} // namespace lacewyn
