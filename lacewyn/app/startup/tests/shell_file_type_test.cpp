// The project file type and desktop entry a program run from a user's folder registers.
#include <lacewyn/startup/shell_file_type.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace lacewyn {
namespace {

// Checks the desktop entry text for awkward program paths, then the registration that writes such
// an entry, a MIME package and an icon into a data folder. The text tests call UserDesktopEntry
// directly and pick out the Exec line, which comes back empty if there is none. The registration
// tests use a fixture with temporary folders and a recorder in place of the database tools, so
// they can tell from the recorded runs what was refreshed.
QByteArray ExecLine(const QByteArray &entry) {
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith("Exec="))
            return line;
    return {};
}

TEST(ShellFileType, TheEntryStartsTheProgramByItsQuotedPath) {
    const struct {
        const char *path;
        const char *exec;
    } cases[] = {
        {"/opt/lw/lacewyn", "Exec=/opt/lw/lacewyn %f"},
        {"/home/a b/lacewyn", "Exec=\"/home/a b/lacewyn\" %f"},
        {"/x/it's/lacewyn", "Exec=\"/x/it's/lacewyn\" %f"},
        {"/x/$HOME \"q\"/lacewyn", "Exec=\"/x/\\\\$HOME \\\\\"q\\\\\"/lacewyn\" %f"},
        {"/x/100%/lacewyn", "Exec=/x/100%%/lacewyn %f"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const auto entry = UserDesktopEntry(QString::fromUtf8(c.path));
        ASSERT_TRUE(entry);
        // Characters such as $ and the double quote need a backslash inside the quoted argument,
        // and the entry's string escaping doubles that backslash, so $HOME appears in the file
        // with two backslashes before it. A percent sign starts a field code in Exec, so 100%
        // becomes 100%%.
        EXPECT_EQ(ExecLine(*entry), QByteArray(c.exec));
        // TryExec holds the bare path without quotes or doubled percent signs; just backslashes
        // are doubled. For /x/100%/lacewyn it keeps 100% where Exec has 100%%.
        EXPECT_TRUE(entry->contains("\nTryExec=" + QByteArray(c.path).replace("\\", "\\\\") + '\n'));
    }
    // An entry is made of lines, so a path with a line break gets no entry at all.
    EXPECT_FALSE(UserDesktopEntry(QStringLiteral("/x/two\nlines/lacewyn")));
}

TEST(ShellFileType, TheWrittenEntryIsValid) {
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("com.korvane.Lacewyn.desktop"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The result is dereferenced unchecked, which relies on this path having no line break.
    file.write(*UserDesktopEntry(QStringLiteral("/home/a b/$x \"y\"/lacewyn")));
    file.close();
    QProcess process;
    process.start(validator, {path});
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
}

// Keeps the install prefix and the user's data folder apart in two temporary folders, so a test
// can tell whether registration wrote for the user or left things to the install.
class ShellFileTypeRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(prefix_.filePath(QStringLiteral("lib/lacewyn"))));
        program_ = prefix_.filePath(QStringLiteral("lib/lacewyn/lacewyn"));
    }
    void Register() {
        RegisterShellFileType(program_, data_.path(),
                              [this](const QString &tool, const QStringList &arguments) {
                                  // Records the command as one line, the tool and then its
                                  // arguments joined by spaces, instead of running it.
                                  runs_.push_back(tool + u' ' + arguments.join(u' '));
                              });
    }
    QString DataFile(const char *name) const { return data_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir prefix_;
    QTemporaryDir data_;
    QString program_;
    std::vector<QString> runs_;
};

TEST_F(ShellFileTypeRegistration, AProgramOutsideAnInstallRegistersForTheUserOnce) {
    Register();
    EXPECT_TRUE(QFileInfo::exists(DataFile("applications/com.korvane.Lacewyn.desktop")));
    EXPECT_TRUE(QFileInfo::exists(DataFile("mime/packages/com.korvane.Lacewyn.xml")));
    EXPECT_TRUE(QFileInfo::exists(DataFile("icons/hicolor/scalable/apps/com.korvane.Lacewyn.svg")));
    ASSERT_EQ(runs_.size(), 2u);
    EXPECT_EQ(runs_[0], QStringLiteral("update-mime-database ") + DataFile("mime"));
    EXPECT_EQ(runs_[1], QStringLiteral("update-desktop-database ") + DataFile("applications"));

    const QFileInfo before(DataFile("applications/com.korvane.Lacewyn.desktop"));
    // Forgets the runs of the first registration, so that what is recorded next belongs to the
    // second one alone.
    runs_.clear();
    Register();
    EXPECT_TRUE(runs_.empty()) << "nothing changed, so the databases are left alone";
    EXPECT_EQ(QFileInfo(DataFile("applications/com.korvane.Lacewyn.desktop")).lastModified(),
              before.lastModified());
}

TEST_F(ShellFileTypeRegistration, AMovedProgramRenewsOnlyItsEntry) {
    Register();
    program_ = prefix_.filePath(QStringLiteral("lib/lacewyn/elsewhere"));
    runs_.clear();
    Register();
    // The program's path appears in the desktop entry, while the MIME package is unchanged by the
    // move, so one database is refreshed instead of two.
    ASSERT_EQ(runs_.size(), 1u);
    EXPECT_TRUE(runs_[0].startsWith(QStringLiteral("update-desktop-database")));
    QFile entry(DataFile("applications/com.korvane.Lacewyn.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=" + program_.toUtf8() + " %f"));
}

TEST_F(ShellFileTypeRegistration, AnInstalledProgramLeavesItToTheInstall) {
    // This is share/applications under the same prefix that holds lib/lacewyn, where an install
    // would put its entry. An empty file is enough to count as installed.
    const QString applications = prefix_.filePath(QStringLiteral("share/applications"));
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile installed(applications + QStringLiteral("/com.korvane.Lacewyn.desktop"));
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    Register();
    EXPECT_TRUE(runs_.empty());
    EXPECT_FALSE(QFileInfo::exists(DataFile("applications")));
    EXPECT_FALSE(QFileInfo::exists(DataFile("mime")));
}

} // namespace
} // namespace lacewyn
