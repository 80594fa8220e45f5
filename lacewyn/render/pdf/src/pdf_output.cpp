// Writing a finished document: header, pages with their JPEG bytes, tail.
#include "pdf_document.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>

namespace {

using Sink = std::function<bool(const void *, std::size_t)>;

bool PageFilesIntact(const PdfDocument &doc) {
    for (const PdfPage &page : doc.pages) {
        if (!page.data.empty())
            continue;
        std::error_code ec;
        const auto size = std::filesystem::file_size(page.path, ec);
        if (ec || size != page.length)
            return false;
    }
    return true;
}

// The page file goes through one reused buffer a piece at a time: no allocation and no fresh
// memory to fault in for every page.
bool EmitJpeg(const PdfPage &page, const Sink &sink, std::vector<unsigned char> &buffer) {
    if (!page.data.empty())
        return sink(page.data.data(), page.data.size());
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(page.path.c_str(), "rb"), std::fclose);
    if (!file)
        return false;
    for (std::size_t left = page.length; left > 0;) {
        const std::size_t piece = std::min(left, buffer.size());
        if (std::fread(buffer.data(), 1, piece, file.get()) != piece || !sink(buffer.data(), piece))
            return false;
        left -= piece;
    }
    return std::fgetc(file.get()) == EOF;
}

bool Emit(const PdfDocument &doc, const Sink &sink) {
    if (!PageFilesIntact(doc) || !sink(doc.header.data(), doc.header.size()))
        return false;
    std::vector<unsigned char> buffer(std::size_t{1} << 18);
    for (const PdfPage &page : doc.pages) {
        if (!sink(page.imageHeader.data(), page.imageHeader.size()) || !EmitJpeg(page, sink, buffer) ||
            !sink(page.pageText.data(), page.pageText.size()))
            return false;
    }
    return sink(doc.tail.data(), doc.tail.size());
}

} // namespace

int PdfWriteToFile(PdfDocument *doc, std::FILE *file) {
    std::unique_ptr<PdfDocument> owned(doc);
    if (!owned || file == nullptr)
        return 1;
    PdfEndDocument(owned.get());
    try {
        const bool written = Emit(*owned, [file](const void *data, std::size_t size) {
            return std::fwrite(data, 1, size, file) == size;
        });
        return written && std::fflush(file) == 0 ? 0 : 1;
    } catch (const std::bad_alloc &) {
        return 1;
    }
}

int PdfCopyToBuffer(PdfDocument *doc, void *buffer, unsigned *length) {
    std::unique_ptr<PdfDocument> owned(doc);
    if (!owned || buffer == nullptr || length == nullptr)
        return 1;
    const unsigned total = PdfEndDocument(owned.get());
    if (*length < total)
        return 1;
    auto *out = static_cast<unsigned char *>(buffer);
    std::size_t copied = 0;
    try {
        const bool ok = Emit(*owned, [&](const void *data, std::size_t size) {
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
