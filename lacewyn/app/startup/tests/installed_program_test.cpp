// The program as `cmake --install` lays it out: it runs from its own folder, registers with the
// maker's other programs and opens a project named on its command line.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/services/profile_store.h>
#include <lacewyn/services/program_context.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace lacewyn {
namespace {

// The install runs once for the suite and the tests share its folder, so a file one test leaves
// under prefix_ is there for the next. Deleting prefix_ removes the whole tree.
class InstalledProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
        // static and outlast this function.
        static int argc = 1;
        static char name[] = "lacewyn_install_tests";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        prefix_ = new QTemporaryDir;
        QProcess install;
        install.start(QStringLiteral(LACEWYN_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(LACEWYN_BUILD_DIR),
                       QStringLiteral("--prefix"), prefix_->path()});
        // The install has five minutes. A timeout or a failed start makes waitForFinished return
        // false, and then the exit code is not looked at.
        installed_ = install.waitForFinished(300000) && install.exitCode() == 0;
        if (!installed_)
            qWarning("%s", install.readAllStandardError().constData());
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    // Turns the result of the shared install into a failure of each test, before its body can run
    // against an incomplete tree.
    void SetUp() override { ASSERT_TRUE(installed_) << "cmake --install failed"; }

    static QString Installed(const char *path) { return prefix_->filePath(QString::fromLatin1(path)); }
    // Runs the installed program from an unrelated folder, as the desktop does.
    static int Run(const QStringList &arguments) {
        QProcess program;
        program.setWorkingDirectory(QDir::rootPath());
        program.start(Installed("bin/lacewyn"), arguments);
        // The answer is -1 when the program does not start or is still running after a minute; in
        // the latter case the QProcess destructor kills it.
        return program.waitForFinished(60000) ? program.exitCode() : -1;
    }

    static inline QTemporaryDir *prefix_ = nullptr;
    static inline bool installed_ = false;
};

TEST_F(InstalledProgram, HoldsTheProgramItsPiecesAndTheDesktopFiles) {
    EXPECT_TRUE(QFileInfo(Installed("bin/lacewyn")).isExecutable());
    for (const char *file :
         {"lib/lacewyn/lacewyn", "lib/lacewyn/libkvwa.so", "lib/lacewyn/libimgxio.so", "lib/lacewyn/rdtif.so",
          "lib/lacewyn/cvpng.so", "lib/lacewyn/CONVERT.INI", "lib/lacewyn/lacewyn.INI", "lib/lacewyn/DMC.dat",
          "lib/lacewyn/VXStitch.ttf", "share/applications/com.korvane.Lacewyn.desktop",
          "share/mime/packages/com.korvane.Lacewyn.xml",
          "share/icons/hicolor/scalable/apps/com.korvane.Lacewyn.svg"})
        EXPECT_TRUE(QFileInfo::exists(Installed(file))) << file;
    // Modules and programs that serve the tests are built beside the real ones but must stay out
    // of the install.
    for (const char *test : {"lib/lacewyn/kvapi_test_tools.so", "lib/lacewyn/test_locres.so",
                             "lib/lacewyn/platform_module_sample.so", "lib/lacewyn/kvwa_tests"})
        EXPECT_FALSE(QFileInfo::exists(Installed(test))) << test;
}

TEST_F(InstalledProgram, RegistersAndUnregistersWithTheMakersPrograms) {
    // The descriptor lies in the user's data folder, outside prefix_, so removing the temporary
    // folder does not remove it; the unregister step does.
    const QString descriptor = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                               QStringLiteral("/Korvane/PLUGINS/Lacewyn.04.05.kvplugin");
    ASSERT_EQ(Run({QStringLiteral("--register")}), 0);
    QFile written(descriptor);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Registration is run through bin/lacewyn, but the descriptor has to name the program in
    // lib/lacewyn. The canonical path is compared, with symbolic links resolved.
    EXPECT_TRUE(
        written.readAll().contains(QFileInfo(Installed("lib/lacewyn/lacewyn")).canonicalFilePath().toUtf8()));
    ASSERT_EQ(Run({QStringLiteral("--unregister")}), 0);
    EXPECT_FALSE(QFileInfo::exists(descriptor));
}

TEST_F(InstalledProgram, OpensAProjectNamedOnItsCommandLine) {
    const QString project = prefix_->filePath(QStringLiteral("chart.cse"));
    {
        // The block ends the document, the scope and the context, in that order, before the
        // separate program opens the saved project.
        ProgramContext context(Installed("lib/lacewyn/lacewyn"));
        ScopedApp scope(context);
        CLacewyn40Doc doc;
        SaveProjectFile(doc, project);
    }
    // The settings object tells where the profile lies, so the seed goes to the file the started
    // program reads. QFile does not create missing folders, hence the mkpath first.
    const QString profile = OpenProfileSettings(QStringLiteral("Korvane Lacewyn 4.5"))->fileName();
    QDir().mkpath(QFileInfo(profile).path());
    QFile seed(profile);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    // A stored look keeps start-up from asking for one, which would leave the program waiting in a
    // dialog.
    seed.write("[INTERFACE]\nWININTERFACE=1\n[WIZARD]\nSHOWONSTART=1\n");
    seed.close();

    QProcess program;
    program.setWorkingDirectory(QDir::rootPath());
    program.start(Installed("bin/lacewyn"), {project});
    ASSERT_TRUE(program.waitForStarted());
    // The brand files reach the data folder once start-up runs, and from then on the end of the
    // session is handled: the program writes its settings and ends.
    const QString brands = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Korvane Lacewyn 4.5/DATA/DMC.dat");
    // Waits up to 30 seconds, 600 rounds of 50 ms, and stops early if the program ends by itself.
    for (int i = 0; i < 600 && !QFileInfo::exists(brands) && program.state() == QProcess::Running; ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(brands)) << program.readAllStandardError().toStdString();
    // The file shows that start-up has got this far, not that it is complete, so the program gets
    // another half second before the signal.
    QThread::msleep(500);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Read only after the process has ended, because the settings are written on its way out. The
    // project's absolute path there shows both that it was opened and that SIGTERM led to an
    // orderly end.
    EXPECT_EQ(OpenProfileSettings(QStringLiteral("Korvane Lacewyn 4.5"))
                  ->value(QStringLiteral("WIZARD/LASTPROJECT")),
              QFileInfo(project).absoluteFilePath());
}

} // namespace
} // namespace lacewyn
