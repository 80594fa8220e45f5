// Writing a document: header, pages with their JPEG bytes, tail; pages may go out as they come.
#include "pdf_document.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>

namespace {

using Sink = std::function<bool(const void *, std::size_t)>;

// The sink only borrows the stream and does not close it; a short write counts as failure.
Sink FileSink(std::FILE *file) {
    return [file](const void *data, std::size_t size) { return std::fwrite(data, 1, size, file) == size; };
}

// Compares the size of each page file still to be written with the recorded length. Running it
// before any output means that a missing or changed file is found before bytes of this call reach
// the sink.
bool PendingPageFilesIntact(const PdfDocument &doc) {
    for (std::size_t i = doc.pagesWritten; i < doc.pages.size(); ++i) {
        const PdfPage &page = doc.pages[i];
        if (page.borrowed != nullptr || !page.data.empty())
            continue;
        std::error_code ec;
        const auto size = std::filesystem::file_size(page.path, ec);
        // The error code is tested first, as the size means nothing after a failure.
        if (ec || size != page.length)
            return false;
    }
    return true;
}

// The page file goes through one reused buffer a piece at a time: no allocation and no fresh
// memory to fault in for every page.
bool EmitJpeg(const PdfPage &page, const Sink &sink, std::vector<unsigned char> &buffer) {
    if (page.borrowed != nullptr)
        return sink(page.borrowed, page.length);
    if (!page.data.empty())
        return sink(page.data.data(), page.data.size());
    // The holder closes the file on every way out, including a failed read or write.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(page.path.c_str(), "rb"), std::fclose);
    if (!file)
        return false;
    // Allocated at the first page file and kept for the following ones; pages from memory never
    // need it.
    if (buffer.empty())
        buffer.resize(std::size_t{1} << 18);
    for (std::size_t left = page.length; left > 0;) {
        // A file of 600000 bytes goes out in pieces of 262144, 262144 and 75712.
        const std::size_t piece = std::min(left, buffer.size());
        if (std::fread(buffer.data(), 1, piece, file.get()) != piece || !sink(buffer.data(), piece))
            return false;
        left -= piece;
    }
    // The file must end exactly here. Surplus bytes mean that it no longer matches the length in
    // the image header and the offsets behind it.
    return std::fgetc(file.get()) == EOF;
}

// Everything up to the last page that is not yet written; a written page keeps only its object
// number, which the page tree needs.
bool EmitPending(PdfDocument &doc, const Sink &sink) {
    if (!doc.headerWritten) {
        if (!sink(doc.header.data(), doc.header.size()))
            return false;
        doc.headerWritten = true;
    }
    std::vector<unsigned char> buffer;
    // The counter moves on after a page is out completely, so a later call starts with the first
    // page not yet written.
    for (; doc.pagesWritten < doc.pages.size(); ++doc.pagesWritten) {
        PdfPage &page = doc.pages[doc.pagesWritten];
        if (!sink(page.imageHeader.data(), page.imageHeader.size()) || !EmitJpeg(page, sink, buffer) ||
            !sink(page.pageText.data(), page.pageText.size()))
            return false;
        // Replacing the page frees its JPEG copy and texts, so memory does not grow with the pages
        // written.
        PdfPage written;
        written.pageObject = page.pageObject;
        page = std::move(written);
    }
    return true;
}

// Expects PdfEndDocument to have run, since the tail is empty before that. Each step runs only if
// the one before succeeded.
bool Emit(PdfDocument &doc, const Sink &sink) {
    return PendingPageFilesIntact(doc) && EmitPending(doc, sink) && sink(doc.tail.data(), doc.tail.size());
}

} // namespace

int PdfWriteJpegPage(PdfDocument *doc, std::FILE *file, unsigned width, unsigned height, unsigned length,
                     const void *data, bool colour) {
    // The page is added last, after the other reasons to refuse, so a refusal leaves nothing half
    // written.
    if (file == nullptr || doc == nullptr || doc->writeFailed ||
        PdfAddBorrowedJpeg(doc, width, height, length, static_cast<const unsigned char *>(data), colour) != 0)
        return 1;
    bool written = false;
    try {
        // Writes the header and any earlier pages still waiting before the new one, since the
        // offsets were given out in that order.
        written = PendingPageFilesIntact(*doc) && EmitPending(*doc, FileSink(file));
    } catch (const std::bad_alloc &) {
    }
    if (!written) {
        // The caller's bytes are gone after the call; the file is broken in any case.
        doc->pages.back().borrowed = nullptr;
        doc->writeFailed = true;
        return 1;
    }
    return 0;
}

int PdfWriteToFile(PdfDocument *doc, std::FILE *file) {
    // Takes ownership before the first check, so the document is freed on every return.
    std::unique_ptr<PdfDocument> owned(doc);
    if (!owned || file == nullptr || owned->writeFailed)
        return 1;
    PdfEndDocument(owned.get());
    try {
        const bool written = Emit(*owned, FileSink(file));
        // Flushing brings out errors that buffered writes have not reported yet. The stream stays
        // open for the caller.
        return written && std::fflush(file) == 0 ? 0 : 1;
    } catch (const std::bad_alloc &) {
        return 1;
    }
}

int PdfCopyToBuffer(PdfDocument *doc, void *buffer, unsigned *length) {
    std::unique_ptr<PdfDocument> owned(doc);
    // Once the header has gone to a file, parts of the document may no longer be held here, so a
    // complete copy cannot be made.
    if (!owned || buffer == nullptr || length == nullptr || owned->headerWritten)
        return 1;
    const unsigned total = PdfEndDocument(owned.get());
    // A buffer that is too small leaves *length unchanged, and the document is freed all the same.
    if (*length < total)
        return 1;
    auto *out = static_cast<unsigned char *>(buffer);
    std::size_t copied = 0;
    try {
        const bool ok = Emit(*owned, [&](const void *data, std::size_t size) {
            // Keeps the copy within the computed size, which was checked against the buffer above.
            if (copied + size > total)
                return false;
            std::memcpy(out + copied, data, size);
            copied += size;
            return true;
        });
        if (!ok)
            return 1;
    } catch (const std::bad_alloc &) {
        return 1;
    }
    *length = static_cast<unsigned>(copied);
    return 0;
}
