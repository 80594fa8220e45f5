#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/services/program_context.h>

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    lacewyn::ProgramContext context(QCoreApplication::applicationFilePath());
    lacewyn::ScopedApp current(context);
    lacewyn::CLacewyn40Doc doc;
    lacewyn::CMainFrame frame(&doc);
    context.SetStatusSink([&frame](const QString &text) { frame.SetStatusText(text); });
    frame.UpdateInterface();
    frame.InitTaskBar();
    frame.showMaximized();
    return app.exec();
}
