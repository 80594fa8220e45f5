/*
 * Stands in for the real print site by recording requests and answering from preset fields, so
 * print code can run without a user. Jobs and previews go to two fixed PDF paths in a temporary
 * folder, each overwritten by the next run, so a test must look at a file before it starts another
 * job of that kind.
 */
#include "fake_print_site.h"
#include "scripted_dialog.h"
#include "support/print_fixtures.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/render/print/print_job.h>

#include <testing/fusion_application.h>

#include <QAction>
#include <QMenu>
#include <QPrinter>

namespace lacewyn::print_site_testing {

namespace {

// Registered during static initialisation, before the tests run; googletest then owns the
// environment.
const auto *const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new test::FusionApplicationEnvironment("print_commands_tests"));

} // namespace

std::unique_ptr<CLacewyn40Doc> FilledChart(int width, int height, int colours) {
    auto doc =
        print::testing_support::NewChartDoc(width, height, print::testing_support::SaturatedFlosses(colours));
    print::testing_support::FillChart(*doc, colours);
    return doc;
}

FakePrintSite::FakePrintSite() = default;
FakePrintSite::~FakePrintSite() = default;

QString FakePrintSite::JobPath() const {
    return dir_.filePath(QStringLiteral("job.pdf"));
}

QString FakePrintSite::PreviewPath() const {
    return dir_.filePath(QStringLiteral("preview.pdf"));
}

bool FakePrintSite::RunDialog(QDialog &dialog) {
    dialogs.push_back(QString::fromLatin1(dialog.metaObject()->className()));
    return print::testing_support::RunScriptedDialog(dialog, edit, pressOk);
}

void FakePrintSite::ShowPopup(QMenu &menu) {
    std::vector<int> ids;
    QAction *chosen = nullptr;
    for (QAction *action : menu.actions()) {
        ids.push_back(action->data().toInt());
        // An action without data yields 0, which would equal a popupChoice of 0, so 0 is ruled out
        // first.
        if (popupChoice != 0 && action->data().toInt() == popupChoice)
            chosen = action;
    }
    popups.push_back(ids);
    if (chosen && chosen->isEnabled())
        chosen->trigger();
}

bool FakePrintSite::WriteImageFile(const QImage &image) {
    written.push_back(image);
    return true;
}

QPrinter *FakePrintSite::JobPrinter() {
    ++printersAsked;
    if (cancelPrinter)
        return nullptr;
    // Replaces the previous job's printer, so a pointer returned earlier dies here.
    printer_ = print::NewPdfPrinter(JobPath());
    return printer_.get();
}

bool FakePrintSite::RunPreview(const std::function<void(QPrinter &)> &paint) {
    // No recorded change means the bars are still in their starting state, enabled.
    const bool barsEnabled = barStates.empty() || barStates.back();
    const int rulers = App().Options().rulersShow;
    const auto printer = print::NewPdfPrinter(PreviewPath());
    paint(*printer);
    previews.push_back({rulers, barsEnabled, PdfPages(PreviewPath())});
    return printFromPreview;
}

} // namespace lacewyn::print_site_testing
