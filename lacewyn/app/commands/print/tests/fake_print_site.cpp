#include "fake_print_site.h"
#include "support/print_fixtures.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/render/print/print_job.h>

#include <testing/fusion_application.h>

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace lacewyn::print_site_testing {

namespace {

const auto *const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new test::FusionApplicationEnvironment("print_commands_tests"));

QString RunTool(const QString &program, const QStringList &args, int *exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

std::unique_ptr<CLacewyn40Doc> FilledChart(int width, int height, int colours) {
    auto doc =
        print::testing_support::NewChartDoc(width, height, print::testing_support::SaturatedFlosses(colours));
    print::testing_support::FillChart(*doc, colours);
    return doc;
}

int PdfPages(const QString &path) {
    const auto match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool("pdfinfo", {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool QpdfChecks(const QString &path) {
    int code = -1;
    RunTool("qpdf", {"--check", path}, &code);
    return code == 0;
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
    if (auto *base = dynamic_cast<CTmHelpDlg *>(&dialog))
        base->OnInitDialog();
    if (edit)
        edit(dialog);
    if (!pressOk)
        return false;
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
}

void FakePrintSite::ShowPopup(QMenu &menu) {
    std::vector<int> ids;
    QAction *chosen = nullptr;
    for (QAction *action : menu.actions()) {
        ids.push_back(action->data().toInt());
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
    printer_ = print::NewPdfPrinter(JobPath());
    return printer_.get();
}

void FakePrintSite::RunPreview(const std::function<void(QPrinter &)> &paint) {
    const bool barsEnabled = barStates.empty() || barStates.back();
    const int rulers = App().Options().rulersShow;
    const auto printer = print::NewPdfPrinter(PreviewPath());
    paint(*printer);
    previews.push_back({rulers, barsEnabled, PdfPages(PreviewPath())});
}

} // namespace lacewyn::print_site_testing
