// Building the document's text: header, page objects, page tree, cross-reference and trailer.
#include "pdf_document.h"
#include "pdf_text.h"

#include <clocale>
#include <cstring>
#include <functional>
#include <new>

namespace {

// Objects 0 and 1, five objects for each page and the catalog, 1283 slots in all. With 256 pages
// the catalog is object 1282, the last slot.
constexpr int kXrefSlots = 2 + kPdfMaxPages * 5 + 1;
// Room kept for the tail, so the whole file stays below 2^31 bytes.
constexpr std::int64_t kMaxTailLength = 28476;
// Offsets are passed on as int, so none may exceed this. With the reserves, the current offset
// plus a new JPEG may reach 2147451075 at most.
constexpr std::int64_t kMaxFileLength = 0x7FFFFFFF;

// Lays out one page as five objects in a row: image n, page n+1, drawing commands n+2, their
// length n+3 and resources n+4. Width and height must not be zero, which AddChecked ensures. All
// offsets are fixed here, long before the bytes are written, so the output has to emit exactly the
// text and length recorded.
void AddPage(PdfDocument &doc, PdfPage page, bool colour) {
    const std::int64_t W = doc.pageWidth, H = doc.pageHeight;
    const std::int64_t w = page.width, h = page.height;
    std::int64_t x = 0, y = 0;
    // Compares the proportions by cross-multiplying, without fractions. An 800 by 600 image on a
    // 612 by 792 page gives 633600 > 367200, so it fills the width, and y is (792 - 459) / 2 =
    // 166.
    if (w * H > h * W)
        y = (H - h * W / w) / 2;
    else
        x = (W - w * H / h) / 2;

    const int n = doc.nextObject;
    const int k = doc.imageCounter;
    page.pageObject = n + 1;

    PdfText image;
    image << "\r\n"
          << n << " 0 obj\r\n<</Type/XObject/Subtype/Image/Filter/DCTDecode/BitsPerComponent 8/ColorSpace/"
          << (colour ? "DeviceRGB" : "DeviceGray") << "/Width " << page.width << "/Height " << page.height
          << "/Length " << page.length << ">>\r\nstream\r\n";
    page.imageHeader = image.str();

    PdfText content;
    content << "q\r\n1 0 0 1 ";
    content.Fixed2(static_cast<double>(x)) << " ";
    content.Fixed2(static_cast<double>(y)) << " cm\r\n";
    // An image is drawn into a unit square, so this matrix scales it to its size in points. Taking
    // both margins off keeps it centred; the example above becomes 460 points high instead of 459,
    // because y was rounded down.
    content.Fixed2(static_cast<double>(W - 2 * x)) << " 0 0 ";
    content.Fixed2(static_cast<double>(H - 2 * y)) << " 0 0 cm\r\n/I" << k << " Do\r\nQ\r\n";

    std::int64_t at = doc.offset;
    // The header text starts with a line break of two bytes, and the entry must point at the
    // object number after it.
    PdfSetXrefEntry(&doc, n, static_cast<int>(at + 2), 'n');
    // From here on, at is the file position where pageText begins, just behind the JPEG bytes.
    at += static_cast<std::int64_t>(page.imageHeader.size()) + page.length;

    std::string text = "\r\nendstream\r\nendobj\r\n";
    // The entry is made before the body is appended, while the size of text is still the distance
    // from at to the object's start.
    auto object = [&](int number, const std::string &body) {
        PdfSetXrefEntry(&doc, number, static_cast<int>(at + text.size()), 'n');
        text += body;
    };
    object(n + 1,
           (PdfText() << (n + 1) << " 0 obj\r\n<</Type/Page/Parent 1 0 R/MediaBox[0 0 " << W << " " << H
                      << "]/Contents " << (n + 2) << " 0 R/Resources " << (n + 4) << " 0 R>>\r\nendobj\r\n")
               .str());
    object(n + 2, (PdfText() << (n + 2) << " 0 obj\r\n<</Length " << (n + 3) << " 0 R>>stream\r\n"
                             << content.str() << "endstream\r\nendobj\r\n")
                      .str());
    object(n + 3, (PdfText() << (n + 3) << " 0 obj\r\n"
                             << static_cast<std::int64_t>(content.str().size()) << "\r\nendobj\r\n")
                      .str());
    object(n + 4, (PdfText() << (n + 4) << " 0 obj\r\n<</ProcSet[/PDF/" << (colour ? "ImageC" : "ImageB")
                             << "]/XObject<</I" << k << " " << n << " 0 R>>>>\r\nendobj\r\n")
                      .str());
    page.pageText = std::move(text);

    doc.offset = at + static_cast<std::int64_t>(page.pageText.size());
    doc.nextObject = n + 5;
    doc.imageCounter = k + 1;
    doc.pages.push_back(std::move(page));
}

// Checks the page against the document, then lets fill record where its bytes come from.
int AddChecked(PdfDocument *doc, unsigned width, unsigned height, unsigned length, bool colour,
               const std::function<void(PdfPage &)> &fill) {
    // Zero sides would divide by zero in AddPage, and an ended document already has its page count
    // and cross-reference table in the tail.
    if (doc == nullptr || doc->ended || width == 0 || height == 0 || length == 0)
        return 1;
    // Keeps the object numbers within the slots of kXrefSlots.
    if (doc->pages.size() >= kPdfMaxPages) {
        std::printf("Add JPEG into PDF Skipped. Reason: Reached Max Page Number (%d) in single PDF.\n",
                    kPdfMaxPages);
        return 1;
    }
    // Page objects and tail add well under 4 KiB per page on top of the JPEG bytes.
    if (doc->offset + length + 4096 + kMaxTailLength > kMaxFileLength)
        return 1;
    try {
        PdfPage page;
        page.width = width;
        page.height = height;
        page.length = length;
        // Runs after the checks, so a refused page costs no copy of its bytes.
        fill(page);
        AddPage(*doc, std::move(page), colour);
    } catch (const std::bad_alloc &) {
        return 1;
    }
    return 0;
}

} // namespace

PdfDocument *PdfBeginDocument(double widthInches, double heightInches) {
    std::setlocale(LC_NUMERIC, "C");
    auto *doc = new (std::nothrow) PdfDocument;
    if (doc == nullptr)
        return nullptr;
    try {
        doc->xref.resize(kXrefSlots);
        // PDF measures in points, 72 to the inch, and fractions are cut off: 8.5 inches give 612,
        // 8.27 give 595.
        doc->pageWidth = static_cast<std::int64_t>(widthInches * 72);
        doc->pageHeight = static_cast<std::int64_t>(heightInches * 72);
        doc->header = "%PDF-1.3\r\n%\xFF"
                      "KORVANE\xFF\r\n";
        doc->offset = static_cast<std::int64_t>(doc->header.size());
        // Object 0 is the head of the list of free objects that every cross-reference table starts
        // with.
        PdfSetXrefEntry(doc, 0, 0, 'f');
    } catch (const std::bad_alloc &) {
        delete doc;
        return nullptr;
    }
    return doc;
}

int PdfAddJpegFile(PdfDocument *doc, unsigned width, unsigned height, unsigned length,
                   const std::filesystem::path &path, bool colour) {
    if (path.empty())
        return 1;
    // The lambda may capture by reference because AddChecked calls it before returning and does
    // not keep it.
    return AddChecked(doc, width, height, length, colour, [&](PdfPage &page) { page.path = path; });
}

int PdfAddJpegMemory(PdfDocument *doc, unsigned width, unsigned height, unsigned length, const void *data,
                     bool colour) {
    if (data == nullptr)
        return 1;
    const auto *bytes = static_cast<const unsigned char *>(data);
    // A length of zero has been refused by then, so data is never empty for such a page; the
    // output code relies on that to tell it from a page file.
    return AddChecked(doc, width, height, length, colour,
                      [&](PdfPage &page) { page.data.assign(bytes, bytes + length); });
}

int PdfAddBorrowedJpeg(PdfDocument *doc, unsigned width, unsigned height, unsigned length,
                       const unsigned char *data, bool colour) {
    if (data == nullptr)
        return 1;
    return AddChecked(doc, width, height, length, colour, [&](PdfPage &page) { page.borrowed = data; });
}

// Appends catalog, page tree, cross-reference table and trailer in that order, since each offset
// is the old end of the document plus the tail text so far. A second call only answers the stored
// size.
unsigned PdfEndDocument(PdfDocument *doc) {
    if (doc == nullptr)
        return 0;
    if (doc->ended)
        return static_cast<unsigned>(doc->offset);
    const int catalog = doc->nextObject;
    std::int64_t at = doc->offset;
    PdfText tail;
    PdfSetXrefEntry(doc, catalog, static_cast<int>(at), 'n');
    tail << catalog << " 0 obj\r\n<</Type/Catalog/Pages 1 0 R>>\r\nendobj\r\n";
    // Number 1 was kept free for the page tree, so that every page could name its parent before
    // the tree existed.
    PdfSetXrefEntry(doc, 1, static_cast<int>(at + static_cast<std::int64_t>(tail.str().size())), 'n');
    PdfText kids;
    // Needs nothing but the object number, so pages already written to the file are listed as
    // well.
    for (const PdfPage &page : doc->pages)
        kids << (kids.str().empty() ? "" : " ") << page.pageObject << " 0 R";
    tail << "1 0 obj\r\n<</Type /Pages /Kids [" << kids.str() << "] /Count "
         << static_cast<int>(doc->pages.size()) << ">>\r\nendobj\r\n";
    const std::int64_t xrefOffset = at + static_cast<std::int64_t>(tail.str().size());
    tail << "xref\r\n0 " << (catalog + 1) << "\r\n";
    // Every slot up to the catalog is filled by now. Two pages use objects 2 to 11, the catalog is
    // 12 and the table has 13 entries.
    for (int object = 0; object <= catalog; ++object)
        tail << doc->xref[object];
    tail << "trailer\r\n<</Root " << catalog << " 0 R /Size " << (catalog + 1) << ">>\r\n";
    tail << "startxref\r\n" << xrefOffset << "\r\n%%EOF\r\n";
    doc->tail = tail.str();
    doc->offset = at + static_cast<std::int64_t>(doc->tail.size());
    doc->ended = true;
    return static_cast<unsigned>(doc->offset);
}

void PdfSetXrefEntry(PdfDocument *doc, int object, int offset, char kind) {
    if (doc == nullptr)
        return;
    if (object == -1)
        object = doc->nextObject;
    // A number outside the table is ignored without a report.
    if (object < 0 || object >= static_cast<int>(doc->xref.size()))
        return;
    PdfText entry;
    // Every entry must be exactly 20 bytes, because readers find an object's entry by multiplying.
    // Offset 15 becomes 0000000015 00000 n and a line break.
    entry.ZeroPadded10(offset) << (kind == 'f' ? " 65535 f\r\n" : " 00000 n\r\n");
    doc->xref[object] = entry.str();
}

void PdfDiscardDocument(PdfDocument *doc) {
    delete doc;
}
