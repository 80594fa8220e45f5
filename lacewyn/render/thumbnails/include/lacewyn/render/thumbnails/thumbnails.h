#pragma once
// Thumbnails of documents, project files, pictures and chart grids: the source sampled by nearest
// neighbour into the box fitted to its aspect (see thumbnail_box.h), a chart cell drawn in one flat
// colour (its floss, or the canvas colour when empty). The Render* routines throw: InvalidArgument
// for a source without area or a cell naming a floss outside the list, std::length_error for a
// buffer too small for the fitted rows. The Draw* routines never fail: any failure gives the whole
// box in dark grey.
#include <lacewyn/render/thumbnails/thumbnail_box.h>

#include <kvwa/kvwa.h>

#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace lacewyn {

class CLacewyn40Doc;

// The grey of a box without a thumbnail.
inline constexpr uint8_t kThumbnailGrey = 92;

// Fills the whole box (not fitted) with the grey; its rows have the box's width.
void ClearThumbnail(const RECT &box, std::span<uint8_t> buffer);

// Any picture type; rows are converted to 24-bit colour as they are sampled.
void RenderPictureThumbnail(const KvWA2000::ReadWA &picture, RECT &box, std::span<uint8_t> buffer);
// The document's composed stitch image; InvalidArgument when it has none.
void RenderChartThumbnail(const CLacewyn40Doc &doc, RECT &box, std::span<uint8_t> buffer);
// Any grid of the document (a layer's), with the document's flosses and canvas colour.
void RenderChartColors(const CLacewyn40Doc &doc, const KvWA2000::ReadWA &grid, RECT &box,
                       std::span<uint8_t> buffer);

// What the open document shows: its chart in a chart mode, else the picture shown (the edited one
// while editing); the grey box when there is nothing or rendering fails. Shows the wait cursor.
void DrawProjectThumbnail(const CLacewyn40Doc &doc, RECT &box, std::span<uint8_t> buffer);

// Reads project data into a new document that is attached to no view and changes no application
// state; name is for messages only. Throws on any fault.
using DetachedProjectLoader = std::function<std::unique_ptr<CLacewyn40Doc>(QIODevice &, const QString &)>;

// A ".cse" file's chart (whatever mode it was saved in), else its picture, else the grey box;
// size gets (columns, rows) or (width, height), (0, 0) when there is neither or the file cannot be
// read. The temporary document is gone when these return.
void DrawProjectFileThumbnail(const QString &path, RECT &box, std::span<uint8_t> buffer,
                              const DetachedProjectLoader &load);
void DrawProjectFileThumbnailWithSize(const QString &path, RECT &box, std::span<uint8_t> buffer, SIZE &size,
                                      const DetachedProjectLoader &load);
// The same through the loader the program registered; without one every file gives the grey box.
void SetDetachedProjectLoader(DetachedProjectLoader load);
void DrawProjectFileThumbnail(const QString &path, RECT &box, std::span<uint8_t> buffer);
void DrawProjectFileThumbnailWithSize(const QString &path, RECT &box, std::span<uint8_t> buffer, SIZE &size);

// RenderChartColors with the main window's active document, which the program registers; nothing
// without one.
void SetActiveDocumentSource(std::function<const CLacewyn40Doc *()> source);
void RenderActiveChartColors(const KvWA2000::ReadWA &grid, RECT &box, std::span<uint8_t> buffer);

} // namespace lacewyn
