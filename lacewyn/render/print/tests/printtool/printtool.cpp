// Prints a synthetic chart, colour key or brand list to a PDF through the program's page
// counts and page routines: --chart WxH --colours N --backstitch-threads B --fit A --mode M
// --out F, or --brand N --mode 5 --out F.
#include "../support/print_fixtures.h"

#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/render/print/print_job.h>

#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

using namespace lacewyn;
using namespace lacewyn::print;
using namespace lacewyn::print::testing_support;

namespace {

// A width or brand of 0 means the argument was not given, which Parse checks at its end.
struct Arguments {
    int width = 0, height = 0, colours = 8, backStitchThreads = 0, fit = 1, mode = 0, brand = 0;
    QString out;
};

// Reads pairs of key and value after the program name and gives up at the first unknown key or
// value out of range. A last key with nothing after it is not read.
bool Parse(const QStringList &args, Arguments &a) {
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &key = args[i], &value = args[i + 1];
        bool ok = true;
        if (key == "--chart") {
            const QStringList size = value.split(u'x');
            if (size.size() != 2)
                return false;
            // toInt overwrites its flag, so sharing ok would lose the width's result. "60x" splits
            // into two parts and fails here on its empty height.
            bool okH = false;
            a.width = size[0].toInt(&ok);
            a.height = size[1].toInt(&okH);
            ok = ok && okH && a.width > 0 && a.height > 0;
        } else if (key == "--colours") {
            a.colours = value.toInt(&ok);
            ok = ok && a.colours >= 1 && a.colours <= kMaxFlosses;
        } else if (key == "--backstitch-threads") {
            a.backStitchThreads = value.toInt(&ok);
            // Thread t is drawn with floss t, so threads cannot outnumber flosses. The limit is
            // the number of colours read so far, 8 by default, so --colours goes first.
            ok = ok && a.backStitchThreads >= 0 && a.backStitchThreads <= a.colours;
        } else if (key == "--fit") {
            a.fit = value.toInt(&ok);
            ok = ok && a.fit >= 1 && a.fit <= 10;
        } else if (key == "--mode") {
            a.mode = value.toInt(&ok);
            ok = ok && a.mode >= 0 && a.mode <= 5;
        } else if (key == "--brand") {
            a.brand = value.toInt(&ok);
            ok = ok && a.brand >= 1;
        } else if (key == "--out") {
            a.out = value;
        } else {
            return false;
        }
        if (!ok)
            return false;
    }
    // Width stands for both dimensions, since --chart accepts them only together and above 0.
    return !a.out.isEmpty() && (a.mode == PRINT_BRAND_LIST ? a.brand > 0 : a.width > 0);
}

} // namespace

int main(int argc, char **argv) {
    EnsureGuiApplication();
    Arguments a;
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!Parse(args, a)) {
        std::fprintf(stderr,
                     "usage: %s --chart WxH --colours N [--backstitch-threads B] [--fit A] --mode M "
                     "--out F | --brand N --mode 5 --out F\n",
                     argc > 0 ? argv[0] : "lacewyn-printtool");
        // 2 means unusable arguments; 1, below, means that nothing was printed.
        return 2;
    }
    PrintTestApp app;
    app.app.Options().printFit = a.fit;
    // Deletes the brand file when it goes, so it has to outlive PrintDocument.
    QTemporaryDir scratch;
    std::unique_ptr<CLacewyn40Doc> doc;
    if (a.mode == PRINT_BRAND_LIST) {
        // The job takes a document even for a brand list; this single-cell chart just carries the
        // file's name.
        doc = NewChartDoc(1, 1, SaturatedFlosses(1));
        doc->m_print.printedBrand = scratch.filePath(QStringLiteral("Synthetic.dat"));
        CFlossBrand(SaturatedFlosses(a.brand), QStringLiteral("Synthetic")).Write(doc->m_print.printedBrand);
    } else {
        doc = NewChartDoc(a.width, a.height, SaturatedFlosses(a.colours));
        // Flosses go to the cells in turn, so a 2 x 2 chart with 8 colours uses only the first 4.
        FillChart(*doc, a.colours);
        for (int t = 0; t < a.backStitchThreads; ++t)
            AddBackStitch(*doc, t, 0, t + 1, 1, t);
    }
    const auto printer = NewPdfPrinter(a.out);
    const int pages = PrintDocument(*doc, a.mode, *printer);
    if (pages <= 0) {
        std::fprintf(stderr, "lacewyn-printtool: nothing printed\n");
        return 1;
    }
    std::printf("%d pages\n", pages);
    return 0;
}
