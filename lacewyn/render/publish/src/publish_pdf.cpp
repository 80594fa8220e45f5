// Publish to PDF: the document's pages drawn by the print page routines, one JPEG each.
#include <lacewyn/render/publish/publish_pdf.h>

#include <lacewyn/render/print/document_pages.h>
#include <lacewyn/render/publish/pdf_pages.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <pelcodo/error.h>
#include <platform/atomicfile/atomic_file.h>
#include <platform/waitcursor/wait_cursor.h>

#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace lacewyn::publish {

namespace {

constexpr unsigned kMessageStyle = MB_OK | MB_ICONEXCLAMATION;
const char *const kNoMemory = "There is not enough memory for a picture of this size.";

// "Can't open file!" with the file and the system's reason (a full disk, a read-only folder).
QString CannotOpenText(const QString &path, const std::error_code &reason) {
    return QStringLiteral("Can't open file!\n%1\n%2").arg(path, QString::fromLocal8Bit(reason.message()));
}

std::error_code LastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

struct CloseFile {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using PdfStream = std::unique_ptr<std::FILE, CloseFile>;

// A stream of its own over the target's temporary, which the target keeps open; null with errno
// set when there is none.
PdfStream StreamOver(const platform::AtomicFile &target) {
    errno = 0;
    const int fd = dup(target.Descriptor());
    std::FILE *file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!file && fd >= 0) {
        const int reason = errno;
        close(fd);
        errno = reason;
    }
    return PdfStream(file);
}

// Closes the stream and puts the whole file in the target's place. Answers the reason of a
// failure; empty when the file is in place.
std::error_code Complete(PdfStream file, platform::AtomicFile &target) {
    errno = 0;
    if (std::fclose(file.release()) != 0)
        return LastError();
    try {
        target.Commit();
        return {};
    } catch (const platform::AtomicFileError &e) {
        return e.code();
    }
}

// The whole chart as a stitch pattern on one page.
void AddPdfSamplePage(CLacewyn40Doc &doc, const PageSink &add) {
    PrintState &state = doc.m_print;
    state.printPage = 1;
    state.pageCount = 1;
    add([&doc](QPainter &dc, const RECT &area) {
        print::DrawChartPage(doc, dc, doc.StitchImage(), 1, DISPLAY_STITCHES, area);
    });
    ++state.printPage;
    ++state.headerPage;
}

void AddPdfColorKeyPages(CLacewyn40Doc &doc, const PageSink &add, int keyPages) {
    PrintState &state = doc.m_print;
    state.printPage = 1;
    state.pageCount = keyPages;
    for (int i = 0; i < keyPages; ++i) {
        state.pageCount = 1;
        // DrawColorKey moves on to the next page and header page itself.
        add([&doc](QPainter &dc, const RECT &area) { print::DrawColorKey(doc, dc, area); });
    }
}

} // namespace

void ForEachPublishedPage(CLacewyn40Doc &doc, bool colourBlocks, bool includeSample, bool includeColourKey,
                          const PageSink &add) {
    const int n = std::max(1, App().Options().printFit);
    PrintState &state = doc.m_print;
    state.headerPage = 1;
    const int keyPages = includeColourKey ? print::CountColors(doc, true) : 0;
    state.headerPageCount = (includeSample ? 1 : 0) + n * n + keyPages;
    if (includeSample)
        AddPdfSamplePage(doc, add);
    state.printPage = 1;
    for (int i = 0; i < n * n; ++i) {
        add([&](QPainter &dc, const RECT &area) {
            if (colourBlocks)
                print::DrawColorBlocksPage(doc, dc, doc.StitchImage(), n, true, area);
            else
                print::DrawChartPage(doc, dc, doc.StitchImage(), n, DISPLAY_SYMBOLS, area);
        });
        ++state.printPage;
        ++state.headerPage;
    }
    if (includeColourKey)
        AddPdfColorKeyPages(doc, add, keyPages);
}

bool WritePdf(DocumentUi &ui, const QString &path, const PageWalk &walk) {
    const platform::WaitCursor wait;
    std::unique_ptr<platform::AtomicFile> target;
    try {
        target = std::make_unique<platform::AtomicFile>(path.toStdString(), "~lwpdf");
    } catch (const platform::AtomicFileError &e) {
        ui.MessageBoxText(CannotOpenText(path, e.code()), kMessageStyle);
        return false;
    }
    // The PDF goes into a temporary beside the target, which replaces the target only when whole.
    PdfStream file = StreamOver(*target);
    if (!file) {
        ui.MessageBoxText(CannotOpenText(path, LastError()), kMessageStyle);
        return false;
    }
    std::error_code reason;
    try {
        PdfPages pages(file.get());
        walk([&](const PageDrawing &draw) { pages.AddPage(draw); });
        errno = 0;
        if (!pages.Finish())
            reason = LastError();
    } catch (const std::system_error &e) { // a failed write (PdfWriteError), no thread for the encoder
        reason = e.code();
    } catch (const Pelcodo::Error &) {
        reason = std::make_error_code(std::errc::io_error);
    } catch (const std::bad_alloc &) {
        ui.MessageBoxText(QString::fromUtf8(kNoMemory), kMessageStyle);
        return false;
    }
    if (!reason)
        reason = Complete(std::move(file), *target);
    if (reason) {
        ui.MessageBoxText(CannotOpenText(path, reason), kMessageStyle);
        return false;
    }
    return true;
}

bool PublishPdf(CLacewyn40Doc &doc, bool colourBlocks, bool includeSample, bool includeColourKey) {
    DocumentUi &ui = doc.Ui();
    const QString path = ui.AskSaveFileName(QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty() || !doc.StitchImage())
        return false;
    return WritePdf(ui, path, [&](const PageSink &add) {
        ForEachPublishedPage(doc, colourBlocks, includeSample, includeColourKey, add);
    });
}

} // namespace lacewyn::publish
