/*
 * Checks how the program's folders and files are derived from its path, title and options.
 * Temporary folders stand for the install and user places, while the standard data and documents
 * locations come from Qt, so these tests create real folders there.
 */
#include <lacewyn/services/app_folders.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

TEST(AppFoldersTest, IniPathReplacesOnlyTheFileExtension) {
    const std::pair<QString, QString> cases[] = {
        {"/opt/l-4.5/lacewyn", "/opt/l-4.5/lacewyn.INI"},
        {"/opt/l-4.5/lacewyn.bin", "/opt/l-4.5/lacewyn.INI"},
        {"/opt/l/lacewyn.x.exe", "/opt/l/lacewyn.x.INI"},
        {"/opt/l/.lacewyn", "/opt/l/.lacewyn.INI"},
        {"lacewyn", "lacewyn.INI"},
    };
    for (const auto &[program, ini] : cases)
        EXPECT_EQ(IniPathFor(program), ini) << program.toStdString();
}

TEST(AppFoldersTest, FoldersOfAProgram) {
    QTemporaryDir install;
    const QString program = install.filePath("lacewyn");
    const AppFolders folders = BuildAppFolders(program, "Korvane Lacewyn 4.5");
    EXPECT_EQ(folders.ini, program + ".INI");
    // The program folder is expected in canonical form, because the temporary folder may be
    // reached through a link; the INI path above keeps the spelling it was given.
    EXPECT_EQ(folders.program, QDir(install.path()).canonicalPath() + "/");
    EXPECT_EQ(folders.userData, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                    "/Korvane Lacewyn 4.5/");
    EXPECT_EQ(folders.brand, folders.userData + "DATA/");
    EXPECT_TRUE(QDir(folders.brand).exists());
}

TEST(AppFoldersTest, EmptyProjectsOptionGivesTheDocumentsFolder) {
    const QString folder = ResolveProjectsFolder("", "Stitch Projects");
    EXPECT_EQ(folder,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Stitch Projects");
    EXPECT_TRUE(QDir(folder).exists());
    QTemporaryDir chosen;
    // Neither "mine" nor "deeper" exists yet, so the whole chain has to be created. A chosen
    // folder is used as it is, without the default name added.
    const QString own = chosen.filePath("mine/deeper");
    EXPECT_EQ(ResolveProjectsFolder(own, "Stitch Projects"), own);
    EXPECT_TRUE(QDir(own).exists());
}

TEST(AppFoldersTest, ProgramFilesResolvePerUserFirstInAnyCase) {
    QTemporaryDir root;
    const AppFolders folders{root.filePath("program/"), root.filePath("user/"), root.filePath("user/DATA/"),
                             ""};
    QDir().mkpath(folders.program);
    QDir().mkpath(folders.userData);
    for (const QString &path :
         {folders.program + "CONVERT.INI", folders.program + "Only.dat", folders.userData + "convert.ini"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Both folders hold this file in different case; the per-user one wins and is returned with
    // its spelling on disk.
    EXPECT_EQ(ResolveProgramFile(folders, "Convert.ini", false), folders.userData + "convert.ini");
    EXPECT_EQ(ResolveProgramFile(folders, "ONLY.DAT", false), folders.program + "Only.dat");
    EXPECT_EQ(ResolveProgramFile(folders, "missing.ini", false), "");
    // For writing, the answer is the per-user folder plus the name as asked, even though
    // "convert.ini" is already there in another case.
    EXPECT_EQ(ResolveProgramFile(folders, "CONVERT.INI", true), folders.userData + "CONVERT.INI");
}

} // namespace
} // namespace lacewyn
