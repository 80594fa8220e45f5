/*
 * Checks that the test launcher gives a program its own home and XDG folders, passes its exit code
 * on and cleans up. A shell script run under the launcher writes to those folders and prints the
 * home it was given, and the test then looks for traces.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The launcher every test program runs under: a fresh HOME and XDG folders, removed after.
TEST(IsolatedTestLauncherTest, CanaryHomeStaysEmptyAndExitCodeIsKept) {
    QTemporaryDir canary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // If the launcher let one of these through, the script's files would land in the canary
    // folder.
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(name, canary.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    // Each failure has its own exit code: 9 when a folder cannot be written, 8 when the runtime
    // folder's mode is not 700. Success is 3, since 0 would not show that the code is kept.
    const QString script = QStringLiteral(
        "touch \"$HOME/h\" \"$XDG_CONFIG_HOME/c\" \"$XDG_DATA_HOME/d\" \"$XDG_CACHE_HOME/k\" || exit 9;"
        "[ \"$(stat -c %a \"$XDG_RUNTIME_DIR\")\" = 700 ] || exit 8; echo \"$HOME\"; exit 3");
    process.start(QStringLiteral(LACEWYN_TEST_LAUNCHER), {"sh", "-c", script});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 3);
    const QString home = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    EXPECT_FALSE(home.isEmpty());
    EXPECT_FALSE(home.startsWith(canary.path()));
    EXPECT_FALSE(QDir(home).exists()) << "the launcher's folder is removed";
    EXPECT_TRUE(QDir(canary.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace
