/*
 * Starts the program: the command line is parsed before any Qt application exists, because its
 * action decides which kind is created, and the program object then runs within the context built
 * on top.
 */
#include <lacewyn/services/program_context.h>
#include <lacewyn/startup/lacewyn40_app.h>
#include <lacewyn/startup/program_application.h>

#include <memory>

int main(int argc, char **argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The register switches show no window, so they need no display either.
    const bool windows = lacewyn::ParseCommandLine(arguments).action == lacewyn::CommandLine::Action::Run;
    const std::unique_ptr<QCoreApplication> app =
        windows ? std::make_unique<lacewyn::ProgramApplication>(argc, argv)
                : std::make_unique<QCoreApplication>(argc, argv);
    // The Qt object must exist by now, as applicationFilePath needs it.
    lacewyn::ProgramContext context(QCoreApplication::applicationFilePath());
    lacewyn::ScopedApp current(context);
    lacewyn::CLacewyn40App application(context, lacewyn::StartupEnvironment::Program());
    return application.Run(QCoreApplication::arguments().mid(1));
}
