#pragma once
// Publishing the document to PDF: an optional sample page, the chart pages and the colour key
// pages, each an A4 picture encoded as JPEG.
#include <lacewyn/render/publish/pdf_pages.h>

#include <QString>

#include <functional>

namespace lacewyn {
class CLacewyn40Doc;
class DocumentUi;
} // namespace lacewyn

namespace lacewyn::publish {

// Takes one page's drawing; the drawing holds only while the call lasts.
using PageSink = std::function<void(const PageDrawing &draw)>;

// Hands add the drawings of the published pages in their order: the sample page, the n x n chart
// pages, the colour key pages. Keeps the document's print state (page, header page and their
// counts) as each drawing needs it.
void ForEachPublishedPage(CLacewyn40Doc &doc, bool colourBlocks, bool includeSample, bool includeColourKey,
                          const PageSink &add);

// Hands add the drawings of a PDF's pages in their order.
using PageWalk = std::function<void(const PageSink &add)>;

// Writes the pages walk hands into the PDF at path, through a temporary beside it that replaces the
// file only when whole. Answers true when the PDF was written; on failure (a page that cannot be
// drawn or written) ui has told the user and a previous file is intact.
bool WritePdf(DocumentUi &ui, const QString &path, const PageWalk &walk);

// Asks for the file and writes it. Answers true when the PDF was written; on failure the user has
// been told and a previous file is intact.
bool PublishPdf(CLacewyn40Doc &doc, bool colourBlocks, bool includeSample, bool includeColourKey);

} // namespace lacewyn::publish
