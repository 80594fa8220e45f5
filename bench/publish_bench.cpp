// Publish to PDF of a 300 x 300-stitch chart of 200 flosses (the default choices, one and 3 x 3
// chart pages) against encoding the same number of 1654 x 2338 pages alone with the program's
// JPEG encoder, in processor time, in the same run.
#include "../lacewyn/render/print/tests/support/print_fixtures.h"
#include "process_time.h"

#include <lacewyn/render/print/document_pages.h>
#include <lacewyn/render/publish/pdf_pages.h>
#include <lacewyn/render/publish/publish_pdf.h>

#include <pelcodo/coder.h>
#include <pelcodo/ostream.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace lacewyn;
using namespace lacewyn::print::testing_support;

namespace {

class TargetUi : public QuietDocumentUi {
public:
    QString AskSaveFileName(const QString &, const QString &) override { return path; }
    QString path;
};

class CountingSink final : public Pelcodo::OStream {
public:
    void Write(const void *, unsigned length) override { bytes += length; }
    void Finish() override {}
    size_t bytes = 0;
};

size_t EncodeInMemory(const QImage &page) {
    CountingSink sink;
    std::unique_ptr<Pelcodo::Coder, void (*)(Pelcodo::Coder *)> coder(
        Pelcodo::CreateCoder(&sink, page.width(), page.height(), true, 75, true, true, 2, 300, 300),
        Pelcodo::DeleteCoder);
    for (int y = 0; y < page.height(); ++y)
        coder->WriteRow(page.constScanLine(y));
    return sink.bytes;
}

} // namespace

int main() {
    EnsureGuiApplication();
    PrintTestApp app;
    auto doc = NewChartDoc(300, 300, SaturatedFlosses(200));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            SetCell(*doc, x, y, (x / 3 + y * 7) % 200, (x + y) % 17 == 0 ? 11 : 0);
    QTemporaryDir dir;
    TargetUi ui;
    ui.path = dir.filePath(QStringLiteral("bench.pdf"));
    doc->SetUi(&ui);
    const QImage page = publish::DrawPdfPage([&](QPainter &dc, const RECT &area) {
        print::DrawColorBlocksPage(*doc, dc, doc->m_pStitchImage.get(), 1, true, area);
    });
    for (const int n : {1, 3}) {
        App().Options().printFit = n;
        const int pages = 1 + n * n + print::CountColors(*doc, true);
        const double published = BestOf(3, [&] { return publish::PublishPdf(*doc, true, true, true); });
        const double encode = BestOf(3, [&] {
            size_t bytes = 0;
            for (int i = 0; i < pages; ++i)
                bytes += EncodeInMemory(page);
            return bytes;
        });
        std::printf("publish %d x %d pages per side (%d pages): %.0f ms, encoding alone %.0f ms, ratio %.2f "
                    "(target <= 1.2)\n",
                    n, n, pages, published, encode, published / encode);
    }
    return 0;
}
