/*
 * Loads and saves whole projects so that a failure leaves the open document as it was. Loading
 * fills a separate document first, and only when that has succeeded is the open one emptied and
 * given the new contents. Saving serializes into memory and then passes the finished bytes to an
 * atomic file. Archive and memory errors, and on saving those of the atomic file, come out as
 * ProjectReadError or ProjectWriteError.
 */
#include "project_load.h"

#include <lacewyn/document/model/errors.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/document/view/chart_frame.h>

#include <platform/atomicfile/atomic_file.h>

#include <QBuffer>
#include <QFile>

#include <new>

namespace lacewyn {

ProjectReadError::ProjectReadError(const QString &file, const std::string &problem)
    : std::runtime_error(file.toStdString() + ": " + problem), file_(file) {}

std::unique_ptr<CLacewyn40Doc> LoadDetachedProject(QIODevice &device, const QString &name) {
    // The partly read document is destroyed when an exception leaves this block, so callers get
    // either a complete project or an error that names the file.
    try {
        auto doc = std::make_unique<CLacewyn40Doc>();
        Archive archive(device, Archive::Load);
        doc->Serialize(archive);
        return doc;
    } catch (const ArchiveException &error) {
        throw ProjectReadError(name, error.what());
    } catch (const InvalidArgument &error) {
        throw ProjectReadError(name, error.what());
    } catch (const FileException &error) {
        throw ProjectReadError(name, error.what());
    } catch (const std::bad_alloc &) {
        throw ProjectReadError(name, "not enough memory to read the project");
    }
}

// Moves the chart out of the loaded document, which is only fit to be destroyed afterwards. Path,
// modified flag and cell bitmaps are not handled here; LoadProjectFile sets them once this
// returns.
void AdoptChartState(CLacewyn40Doc &doc, CLacewyn40Doc &&loaded) {
    doc.m_pPicture = std::move(loaded.m_pPicture);
    doc.m_pStitchImage = std::move(loaded.m_pStitchImage);
    doc.m_pSecondPlane = std::move(loaded.m_pSecondPlane);
    doc.m_nPictureOrigin = loaded.m_nPictureOrigin;
    doc.m_nDisplayMode = loaded.m_nDisplayMode;
    doc.m_params = loaded.m_params;
    doc.m_strPicturePath = loaded.m_strPicturePath;
    doc.m_backStitches = std::move(loaded.m_backStitches);
    doc.m_frenchKnots = std::move(loaded.m_frenchKnots);
    doc.m_layers = std::move(loaded.m_layers);
    // The layer list has just been replaced, so a pointer or index into the old one would no
    // longer be valid.
    doc.m_pEditedLayer = nullptr;
    doc.m_nEditedLayer = -1;
    // The parameters were copied while the stitches and knots were moved, so these must be pointed
    // at this document's flosses before the loaded document is destroyed.
    ShareFlossArray(doc);
}

std::unique_ptr<CLacewyn40Doc> LoadDetachedProjectFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ProjectReadError(path, file.errorString().toStdString());
    return LoadDetachedProject(file, path);
}

void LoadProjectFile(CLacewyn40Doc &doc, const QString &path) {
    std::unique_ptr<CLacewyn40Doc> loaded = LoadDetachedProjectFile(path);
    // Reached only after the whole file has been read; an error in the line above leaves the open
    // document with its contents.
    doc.DeleteContents();
    AdoptChartState(doc, std::move(*loaded));
    doc.ResetCellBitmaps();
    doc.SetPathName(path);
    doc.SetModifiedFlag(false);
    // A document may have no frame. With one, stitch mode is on for every display mode except the
    // plain picture.
    if (doc.m_pFrame)
        doc.m_pFrame->SetStitchMode(doc.m_nDisplayMode != DISPLAY_PICTURE);
}

// After an error the device may hold part of a project, which is why SaveProjectFile gives it a
// memory buffer and not the target file.
void WriteProject(CLacewyn40Doc &doc, QIODevice &device) {
    try {
        Archive archive(device, Archive::Store);
        doc.Serialize(archive);
    } catch (const ArchiveException &error) {
        throw ProjectWriteError(error.what());
    } catch (const std::bad_alloc &) {
        throw ProjectWriteError("not enough memory to write the project");
    }
}

void SaveProjectFile(CLacewyn40Doc &doc, const QString &path) {
    SaveProjectFile(doc, path, platform::FileOps::System());
}

void SaveProjectFile(CLacewyn40Doc &doc, const QString &path, platform::FileOps &ops) {
    // The project is made whole in memory first, so a failing writer never reaches the disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteProject(doc, buffer);
    try {
        platform::AtomicFile file(path.toStdString(), "~vx", platform::CommitMode::Replace, ops);
        // The length is passed explicitly because the project is binary and may contain zero
        // bytes.
        file.Write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        file.Commit();
    } catch (const platform::AtomicFileError &error) {
        throw ProjectWriteError(error.what());
    }
}

} // namespace lacewyn
