#pragma once
// The outside PDF tools the printing tests measure against: pdfinfo, qpdf, pdfimages.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace lacewyn::print::testing_support {

// The tool's standard output; exitCode gets its exit code, -1 when it did not exit normally.
inline QString RunTool(const QString &program, const QStringList &args, int *exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Pages of a PDF as pdfinfo counts them; -1 when it cannot tell.
inline int PdfPages(const QString &path) {
    const auto match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool("pdfinfo", {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// qpdf --check passes.
inline bool QpdfChecks(const QString &path) {
    int code = -1;
    RunTool("qpdf", {"--check", path}, &code);
    return code == 0;
}

} // namespace lacewyn::print::testing_support
