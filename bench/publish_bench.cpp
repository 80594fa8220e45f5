// Publish to PDF of a 300 x 300-stitch chart of 200 flosses (the default choices, one and 3 x 3
// chart pages) against encoding the very pages it publishes, drawn beforehand, with the program's
// JPEG encoder and the same settings on one thread, in wall-clock time (publish encodes a page while
// it draws the next) with processor time beside, in the same run. With a folder as argument the
// published PDFs are kept there (publish-1.pdf, publish-3.pdf), to compare their bytes.
#include "../lacewyn/render/print/tests/support/print_fixtures.h"
#include "process_time.h"

#include <lacewyn/render/publish/pdf_pages.h>
#include <lacewyn/render/publish/publish_pdf.h>

#include <pelcodo/coder.h>
#include <pelcodo/ostream.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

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

int main(int argc, char **argv) {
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
    for (const int n : {1, 3}) {
        App().Options().printFit = n;
        std::vector<QImage> pages;
        publish::ForEachPublishedPage(*doc, true, true, true, [&](const publish::PageDrawing &draw) {
            pages.push_back(publish::DrawPdfPage(draw));
        });
        const RunTimes published =
            BestTimesOf(3, [&] { return publish::PublishPdf(*doc, true, true, true); });
        const RunTimes encode = BestTimesOf(3, [&] {
            size_t bytes = 0;
            for (const QImage &page : pages)
                bytes += EncodeInMemory(page);
            return bytes;
        });
        std::printf("publish %d x %d pages per side (%d pages): %.0f ms, encoding alone %.0f ms, ratio %.2f "
                    "(target <= 1.2), processor time %.0f ms against %.0f ms, ratio %.2f\n",
                    n, n, static_cast<int>(pages.size()), published.wall, encode.wall,
                    published.wall / encode.wall, published.processor, encode.processor,
                    published.processor / encode.processor);
        if (argc > 1)
            QFile::copy(ui.path, QStringLiteral("%1/publish-%2.pdf").arg(QFile::decodeName(argv[1])).arg(n));
    }
    return 0;
}
