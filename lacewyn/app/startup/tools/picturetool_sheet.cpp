// lacewyn-picturetool-sheet: the "Stitch work settings" sheet, which no command of the program
// opens, on a chart made from a picture, to try it by hand (`lacewyn-picturetool sheet` runs it).
//   [--std] [--tab N] [--grab OUT.png] [--close] PICTURE
//   --std    the standard look's sheet (plain tabs) instead of the graphical one
//   --tab    the tab shown first (0 Floss Colors to 3 Default Stitch)
//   --grab   writes a picture of the sheet once it is shown
//   --close  presses Close once the sheet is shown
// Prints how the sheet ended, then the document's canvas size and floss count. The program's
// settings are read and, by Finish, written as the program's own.
#include <lacewyn/appcontext.h>
#include <lacewyn/document/depth/depth_conversion.h>
#include <lacewyn/document/doc/dib_import.h>
#include <lacewyn/document/doc/document_ui.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/input/stitch_settings_sheet.h>
#include <lacewyn/picture/depth_conversion_hook.h>
#include <lacewyn/services/brand_copy.h>
#include <lacewyn/services/options_io.h>
#include <lacewyn/services/program_context.h>
#include <lacewyn/services/symbol_font.h>
#include <lacewyn/startup/program_wizards.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct SheetToolArguments {
    bool standardLook = false;
    bool close = false;
    int tab = 0;
    QString grab;
    QString picture;
};

std::optional<SheetToolArguments> ParseSheetToolArguments(const QStringList &arguments) {
    SheetToolArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QStringLiteral("--std"))
            parsed.standardLook = true;
        else if (argument == QStringLiteral("--close"))
            parsed.close = true;
        else if (argument == QStringLiteral("--tab") && i + 1 < arguments.size())
            parsed.tab = std::clamp(arguments[++i].toInt(), 0, 3);
        else if (argument == QStringLiteral("--grab") && i + 1 < arguments.size())
            parsed.grab = arguments[++i];
        else if (parsed.picture.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            parsed.picture = argument;
        else
            return std::nullopt;
    }
    if (parsed.picture.isEmpty())
        return std::nullopt;
    return parsed;
}

void StartProgramContext(lacewyn::ProgramContext &context, bool standardLook) {
    const lacewyn::AppFolders &folders = context.Folders();
    lacewyn::CopyBrandFiles({folders.userData, folders.program}, folders.brand);
    lacewyn::ReadEarlyOptions(context.Settings(), context.Options());
    context.Options().winInterface = standardLook ? lacewyn::kStandardLook : lacewyn::kSkinnedLook;
    lacewyn::SetDepthConversion(lacewyn::ConvertWADepth);
    context.LoadResources();
    lacewyn::ReadLateOptions(context.Settings(), context.Options());
    lacewyn::LoadChartSymbolFont(folders.program);
}

lacewyn::ProgramWizardHost SheetHost() {
    return lacewyn::ProgramWizardHost({.mainWindow = [] { return static_cast<QWidget *>(nullptr); },
                                       .updateInterface = [] {},
                                       .openDocumentFile = [](const QString &) { return false; },
                                       .promptOpenProject = [] { return false; },
                                       .postCommand = [](int) {},
                                       .twainSettings = [](QWidget *, int) { return false; }});
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const std::optional<SheetToolArguments> arguments =
        ParseSheetToolArguments(QApplication::arguments().mid(1));
    if (!arguments) {
        std::fputs("usage: lacewyn-picturetool-sheet [--std] [--tab N] [--grab OUT.png] [--close] PICTURE\n",
                   stderr);
        return 2;
    }
    lacewyn::ProgramContext context(QCoreApplication::applicationFilePath());
    lacewyn::ScopedApp current(context);
    StartProgramContext(context, arguments->standardLook);

    const QImage image(arguments->picture);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments->picture));
        return 1;
    }
    lacewyn::QuietDocumentUi ui;
    lacewyn::CLacewyn40Doc doc;
    doc.SetUi(&ui);
    doc.m_pPicture = lacewyn::CreateWAFromGlobalDib(
        lacewyn::PackedDibFromImage(image.convertToFormat(QImage::Format_RGB888)), 1);
    if (doc.m_pPicture)
        doc.EnterStitchMode();
    if (!doc.m_pStitchImage) {
        std::fprintf(stderr, "no chart could be made of %s\n", qPrintable(arguments->picture));
        return 1;
    }

    lacewyn::ProgramWizardHost host = SheetHost();
    const std::unique_ptr<lacewyn::CWizardStitch> sheet =
        arguments->standardLook ? std::make_unique<lacewyn::CWizardStitchStd>(doc, host)
                                : std::make_unique<lacewyn::CWizardStitch>(doc, host);
    QTimer::singleShot(0, sheet.get(), [&sheet, &arguments] {
        sheet->Tabs().setCurrentIndex(arguments->tab);
        if (!arguments->grab.isEmpty() && !sheet->grab().save(arguments->grab))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments->grab));
        if (arguments->close)
            sheet->findChild<QPushButton *>(QStringLiteral("2"))->click();
    });
    const int result = sheet->exec();
    std::printf("%s; canvas %d x %d; %zu flosses\n", result == QDialog::Accepted ? "finished" : "closed",
                doc.m_params.canvasWidth, doc.m_params.canvasHeight, doc.m_params.flosses.size());
    doc.SetUi(nullptr);
    return 0;
}
