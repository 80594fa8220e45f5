// Writes the program's help pages into the folder given, from the program's own menus, strings
// and dialogs; run by the build.
#include <lacewyn/help/help_page_files.h>
#include <lacewyn/services/program_context.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <help folder>\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    lacewyn::ProgramContext context(QCoreApplication::applicationFilePath());
    lacewyn::ScopedApp current(context);
    return lacewyn::WriteHelpPages(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
