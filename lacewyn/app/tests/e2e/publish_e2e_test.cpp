// Publish to PDF as a user reaches it: a converted chart, the Publish dialog, the file dialog,
// and a PDF whose every page is an A4 JPEG picture that qpdf finds sound.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace lacewyn::e2e {
namespace {

QString ToolOutput(const QString &program, const QStringList &args, int &exitCode) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(ProgramTest, PublishToPdfWritesEveryPageAsAnA4Picture) {
    ASSERT_TRUE(StartProgram());
    OpenChart();
    const QString pdf = TestFile(QStringLiteral("chart.pdf"));
    {
        // The dialog's own choices: sample page, chart pages and colour key.
        NextModal choices([](QWidget &modal) { QMetaObject::invokeMethod(&modal, "accept"); },
                          "lacewyn::CPrintToPdfDlg");
        NextModal file([pdf](QWidget &modal) { AnswerFileDialog(modal, pdf); }, "QFileDialog");
        EXPECT_TRUE(RunCommand(kPublishPdf));
        Settle();
    }
    ASSERT_TRUE(QFileInfo::exists(pdf));
    int code = -1;
    ToolOutput(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, code);
    EXPECT_EQ(code, 0) << "qpdf --check";
    const QString images = ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, code);
    ASSERT_EQ(code, 0);
    // One 1654 x 2338 JPEG per page, the chart pages among them.
    const QRegularExpression page(
        QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s+image\\s+1654\\s+2338\\s+rgb\\s+3\\s+8\\s+jpeg"),
        QRegularExpression::MultilineOption);
    int pages = 0;
    for (auto match = page.globalMatch(images); match.hasNext(); match.next())
        ++pages;
    EXPECT_GE(pages, 3) << images.toStdString();
    EXPECT_EQ(pages, Document().m_print.headerPageCount) << images.toStdString();
}

} // namespace
} // namespace lacewyn::e2e
