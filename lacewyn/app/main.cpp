#include <lacewyn/services/program_context.h>

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    lacewyn::ProgramContext context(QCoreApplication::applicationFilePath());
    lacewyn::ScopedApp current(context);
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Lacewyn"));
    frame.showMaximized();
    return app.exec();
}
