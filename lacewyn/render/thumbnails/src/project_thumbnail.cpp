/*
 * Draws thumbnails of an open document or of a project file, and turns a failure while drawing
 * either into a grey box instead of an exception. For a file, a loader builds a detached document,
 * which is rendered and then dropped. The short forms use a loader registered beforehand, and the
 * active chart colours come from a registered document source; both registrations are process-wide
 * and start empty.
 */
#include <lacewyn/render/thumbnails/thumbnails.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/errors.h>

#include <platform/waitcursor/wait_cursor.h>

#include <QFile>

namespace lacewyn {

namespace {

// A function-local static is built on first use, so registering works even during another file's
// static initialisation.
DetachedProjectLoader &RegisteredLoader() {
    static DetachedProjectLoader load;
    return load;
}

std::function<const CLacewyn40Doc *()> &ActiveDocumentSource() {
    static std::function<const CLacewyn40Doc *()> source;
    return source;
}

// The grey box in place of a thumbnail that could not be made; box gets back what the caller gave.
void ClearAfterFailure(RECT &box, const RECT &given, std::span<uint8_t> buffer) noexcept {
    box = given;
    try {
        ClearThumbnail(box, buffer);
    } catch (...) {
        // A buffer too small even for the grey box is left alone.
    }
}

// The edited copy counts only in picture mode while editing is on. The result may be null, which
// the caller turns into a grey box.
const KvWA2000::WA *ShownPicture(const CLacewyn40Doc &doc) {
    if (doc.m_nDisplayMode == DISPLAY_PICTURE && doc.m_bPictureEditing)
        return doc.m_pEditedPicture.get();
    return doc.m_pPicture.get();
}

// Renders what a loaded project holds and answers its size.
SIZE RenderLoadedProject(const CLacewyn40Doc &doc, RECT &box, std::span<uint8_t> buffer) {
    // The display mode is not consulted here: a chart wins over a picture even if the project was
    // saved in picture mode.
    if (doc.StitchImage()) {
        RenderChartThumbnail(doc, box, buffer);
        return SIZE{doc.StitchImage()->GetW(), doc.StitchImage()->GetH()};
    }
    if (doc.m_pPicture) {
        RenderPictureThumbnail(*doc.m_pPicture, box, buffer);
        return SIZE{doc.m_pPicture->GetW(), doc.m_pPicture->GetH()};
    }
    ClearThumbnail(box, buffer);
    return SIZE{0, 0};
}

} // namespace

void DrawProjectThumbnail(const CLacewyn40Doc &doc, RECT &box, std::span<uint8_t> buffer) {
    platform::WaitCursor wait;
    const RECT given = box;
    try {
        // A chart mode without a chart falls through to the picture, but picture mode without a
        // picture gives grey, not the chart.
        if (doc.m_nDisplayMode != DISPLAY_PICTURE && doc.StitchImage())
            RenderChartThumbnail(doc, box, buffer);
        else if (const KvWA2000::WA *picture = ShownPicture(doc))
            RenderPictureThumbnail(*picture, box, buffer);
        else
            ClearThumbnail(box, buffer);
    } catch (...) {
        // The box may already be fitted when a renderer throws, so the given one is put back and
        // its full area greyed.
        ClearAfterFailure(box, given, buffer);
    }
}

void DrawProjectFileThumbnailWithSize(const QString &path, RECT &box, std::span<uint8_t> buffer, SIZE &size,
                                      const DetachedProjectLoader &load) {
    platform::WaitCursor wait;
    const RECT given = box;
    // The size is zeroed before anything can fail and set only after rendering succeeds, so a grey
    // failure box comes with 0 by 0.
    size = SIZE{0, 0};
    try {
        // This throw and those below are caught in this function; they only lead to the shared
        // grey-box path.
        if (!load)
            throw FileException(FileException::Generic, "no project loader");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileException(FileException::FileNotFound, "cannot open project");
        const std::unique_ptr<CLacewyn40Doc> doc = load(file, path);
        if (!doc)
            throw FileException(FileException::InvalidFile, "project not loaded");
        const SIZE found = RenderLoadedProject(*doc, box, buffer);
        size = found;
    } catch (...) {
        ClearAfterFailure(box, given, buffer);
    }
}

void DrawProjectFileThumbnail(const QString &path, RECT &box, std::span<uint8_t> buffer,
                              const DetachedProjectLoader &load) {
    SIZE ignored{};
    DrawProjectFileThumbnailWithSize(path, box, buffer, ignored, load);
}

void SetDetachedProjectLoader(DetachedProjectLoader load) {
    RegisteredLoader() = std::move(load);
}

void DrawProjectFileThumbnail(const QString &path, RECT &box, std::span<uint8_t> buffer) {
    DrawProjectFileThumbnail(path, box, buffer, RegisteredLoader());
}

void DrawProjectFileThumbnailWithSize(const QString &path, RECT &box, std::span<uint8_t> buffer, SIZE &size) {
    DrawProjectFileThumbnailWithSize(path, box, buffer, size, RegisteredLoader());
}

void SetActiveDocumentSource(std::function<const CLacewyn40Doc *()> source) {
    ActiveDocumentSource() = std::move(source);
}

void RenderActiveChartColors(const KvWA2000::ReadWA &grid, RECT &box, std::span<uint8_t> buffer) {
    // With no source, or a source that answers null, box and buffer stay untouched. Exceptions
    // from the rendering are not caught here.
    const auto &source = ActiveDocumentSource();
    if (const CLacewyn40Doc *doc = source ? source() : nullptr)
        RenderChartColors(*doc, grid, box, buffer);
}

} // namespace lacewyn
