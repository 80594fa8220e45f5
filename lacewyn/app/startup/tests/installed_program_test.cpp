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
#include <utility>

namespace lacewyn {
namespace {

class InstalledProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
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
        installed_ = install.waitForFinished(300000) && install.exitCode() == 0;
        if (!installed_)
            qWarning("%s", install.readAllStandardError().constData());
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << "cmake --install failed"; }

    static QString Installed(const char *path) { return prefix_->filePath(QString::fromLatin1(path)); }
    // Runs the installed program from an unrelated folder, as the desktop does.
    static int Run(const QStringList &arguments) {
        QProcess program;
        program.setWorkingDirectory(QDir::rootPath());
        program.start(Installed("bin/lacewyn"), arguments);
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
    for (const char *test :
         {"lib/lacewyn/kvapi_test_tools.so", "lib/lacewyn/test_locres.so",
          "lib/lacewyn/platform_module_sample.so", "lib/lacewyn/test_help_tool.so", "lib/lacewyn/kvwa_tests"})
        EXPECT_FALSE(QFileInfo::exists(Installed(test))) << test;
}

TEST_F(InstalledProgram, RegistersAndUnregistersWithTheMakersPrograms) {
    const QString descriptor = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                               QStringLiteral("/Korvane/PLUGINS/Lacewyn.04.05.kvplugin");
    ASSERT_EQ(Run({QStringLiteral("--register")}), 0);
    QFile written(descriptor);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        written.readAll().contains(QFileInfo(Installed("lib/lacewyn/lacewyn")).canonicalFilePath().toUtf8()));
    ASSERT_EQ(Run({QStringLiteral("--unregister")}), 0);
    EXPECT_FALSE(QFileInfo::exists(descriptor));
}

// A project saved by the program, at path.
void SaveEmptyProject(const QString &path) {
    ProgramContext context(QStringLiteral(LACEWYN_BUILD_DIR "/bin/lacewyn"));
    ScopedApp scope(context);
    CLacewyn40Doc doc;
    SaveProjectFile(doc, path);
}

TEST_F(InstalledProgram, TheDesktopKnowsAProjectByItsNameAndByItsContents) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("mimetype"));
    if (tool.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "shared-mime-info or File::MimeInfo is not installed";
    ASSERT_EQ(QProcess::execute(QStringLiteral("update-mime-database"), {Installed("share/mime")}), 0);
    const QString named = prefix_->filePath(QStringLiteral("named.cse"));
    const QString unnamed = prefix_->filePath(QStringLiteral("unnamed"));
    QFile(named).open(QIODevice::WriteOnly);
    SaveEmptyProject(unnamed);
    // -N looks only at the name, -M only at the contents.
    for (const auto &[file, by] :
         {std::pair{named, QStringLiteral("-N")}, std::pair{unnamed, QStringLiteral("-M")}}) {
        QProcess query;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_DIRS"),
                           Installed("share") + QStringLiteral(":/usr/share"));
        query.setProcessEnvironment(environment);
        query.start(tool, {QStringLiteral("-b"), by, file});
        ASSERT_TRUE(query.waitForFinished());
        EXPECT_EQ(query.readAllStandardOutput().trimmed(), QByteArray("application/x-lacewyn-project"))
            << file.toStdString();
    }
}

TEST_F(InstalledProgram, OpensAProjectNamedOnItsCommandLine) {
    const QString project = prefix_->filePath(QStringLiteral("chart.cse"));
    SaveEmptyProject(project);
    const QString profile = OpenProfileSettings(QStringLiteral("Korvane Lacewyn 4.5"))->fileName();
    QDir().mkpath(QFileInfo(profile).path());
    QFile seed(profile);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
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
    for (int i = 0; i < 600 && !QFileInfo::exists(brands) && program.state() == QProcess::Running; ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(brands)) << program.readAllStandardError().toStdString();
    QThread::msleep(500);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(OpenProfileSettings(QStringLiteral("Korvane Lacewyn 4.5"))
                  ->value(QStringLiteral("WIZARD/LASTPROJECT")),
              QFileInfo(project).absoluteFilePath());
}

} // namespace
} // namespace lacewyn
