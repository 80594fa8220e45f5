#pragma once
// Publishing the document to PDF: an optional sample page, the chart pages and the colour key
// pages, each an A4 picture encoded as JPEG.
namespace lacewyn {
class CLacewyn40Doc;
}

namespace lacewyn::publish {

// Asks for the file and writes it. Answers true when the PDF was written; on failure the user has
// been told and a previous file is intact.
bool PublishPdf(CLacewyn40Doc &doc, bool colourBlocks, bool includeSample, bool includeColourKey);

} // namespace lacewyn::publish
