// Publish to PDF: the document's pages drawn by the print page routines, one JPEG each.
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

namespace lacewyn {

namespace {

constexpr unsigned kMessageStyle = MB_OK | MB_ICONEXCLAMATION;
const char *const kNoMemory = "There is not enough memory for a picture of this size.";

// Runs one step of the export; a failure is shown and answers false.
template <typename Step> bool Reported(CLacewyn40Doc &doc, Step step) {
    try {
        step();
        return true;
    } catch (const publish::PublishError &e) {
        doc.Ui().MessageBoxText(QString::fromUtf8(e.what()), kMessageStyle);
    } catch (const Pelcodo::Error &) {
        doc.Ui().MessageBoxText(QStringLiteral("Can't open TEMP file!"), kMessageStyle);
    } catch (const std::bad_alloc &) {
        doc.Ui().MessageBoxText(QString::fromUtf8(kNoMemory), kMessageStyle);
    }
    return false;
}

// "Can't open file!" with the file and the system's reason (a full disk, a read-only folder).
QString CannotOpenText(const QString &path, const std::error_code &reason) {
    return QStringLiteral("Can't open file!\n%1\n%2").arg(path, QString::fromLocal8Bit(reason.message()));
}

std::error_code LastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// The PDF goes into a temporary beside the target, which replaces the target only when whole.
// Answers the reason of a failure; empty when the file is in place.
std::error_code WriteAtomically(publish::PdfPages &pages, platform::AtomicFile &target) {
    errno = 0;
    const int fd = dup(target.Descriptor());
    std::FILE *file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        const std::error_code reason = LastError();
        if (fd >= 0)
            close(fd);
        return reason;
    }
    const bool written = pages.WriteTo(file);
    std::error_code reason = written ? std::error_code() : LastError();
    if (std::fclose(file) != 0 && !reason)
        reason = LastError();
    if (reason)
        return reason;
    try {
        target.Commit();
        return {};
    } catch (const platform::AtomicFileError &e) {
        return e.code();
    }
}

} // namespace

bool CLacewyn40Doc::AddPdfSamplePage(publish::PdfPages &pdf, const RECT & /*page*/) {
    return Reported(*this, [&] {
        m_print.printPage = 1;
        m_print.pageCount = 1;
        pdf.AddPage("lwa", m_print.printPage, [this](QPainter &dc, const RECT &area) {
            DrawChartPage(dc, m_pStitchImage.get(), 1, DISPLAY_STITCHES, area);
        });
        ++m_print.printPage;
        ++m_print.headerPage;
    });
}

bool CLacewyn40Doc::AddPdfColorKeyPage(publish::PdfPages &pdf, const RECT & /*page*/, int keyPages) {
    return Reported(*this, [&] {
        m_print.printPage = 1;
        m_print.pageCount = keyPages;
        for (int i = 0; i < keyPages; ++i) {
            m_print.pageCount = 1;
            // DrawColorKey moves on to the next page and header page itself.
            pdf.AddPage("lwa", m_print.headerPage,
                        [this](QPainter &dc, const RECT &area) { DrawColorKey(dc, area); });
        }
    });
}

bool CLacewyn40Doc::PublishPdf(bool colourBlocks, bool includeSample, bool includeColourKey) {
    const QString path = Ui().AskSaveFileName(QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty() || !m_pStitchImage)
        return false;
    const platform::WaitCursor wait;
    std::unique_ptr<platform::AtomicFile> target;
    try {
        target = std::make_unique<platform::AtomicFile>(path.toStdString(), "~lwpdf");
    } catch (const platform::AtomicFileError &e) {
        Ui().MessageBoxText(CannotOpenText(path, e.code()), kMessageStyle);
        return false;
    }
    std::unique_ptr<publish::PdfPages> pages;
    if (!Reported(*this, [&] { pages = std::make_unique<publish::PdfPages>(); }))
        return false;

    const int n = std::max(1, App().Options().printFit);
    m_print.headerPage = 1;
    const int keyPages = includeColourKey ? CountColors(1) : 0;
    m_print.headerPageCount = (includeSample ? 1 : 0) + n * n + keyPages;
    if (includeSample && !AddPdfSamplePage(*pages, publish::kPageRect))
        return false;
    m_print.printPage = 1;
    const bool chartPages = Reported(*this, [&] {
        for (int i = 0; i < n * n; ++i) {
            pages->AddPage("qdm", m_print.printPage, [&](QPainter &dc, const RECT &area) {
                if (colourBlocks)
                    DrawColorBlocksPage(dc, m_pStitchImage.get(), n, 1, area);
                else
                    DrawChartPage(dc, m_pStitchImage.get(), n, DISPLAY_SYMBOLS, area);
            });
            ++m_print.printPage;
            ++m_print.headerPage;
        }
    });
    if (!chartPages || (includeColourKey && !AddPdfColorKeyPage(*pages, publish::kPageRect, keyPages)))
        return false;
    if (const std::error_code reason = WriteAtomically(*pages, *target)) {
        Ui().MessageBoxText(CannotOpenText(path, reason), kMessageStyle);
        return false;
    }
    return true;
}

} // namespace lacewyn
