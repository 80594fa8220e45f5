// The plug-in descriptor: its name by version, its bytes, XML that other tools accept,
// awkward paths, failed saves and unregistering.
#include "shellnet_test_support.h"

#include "lacewyn_test_paths.h"

#include "testing/test_appcontext.h"

#include <lacewyn/plugindesc/plugin_descriptor.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

class PluginDescriptorTest : public ::testing::Test {
protected:
    void SetUp() override { test::GuiApp(); }

    // The version packs two 16-bit halves: 0x40005 is 4 and 5. The display text contains a line
    // break on purpose, as the descriptor has to write it in another form.
    PluginDescriptorInfo Info(uint32_t version = 0x40005) const {
        return {folder_.path(), QStringLiteral("/opt/lacewyn/bin/lacewyn"), version,
                QStringLiteral("Lacewyn\nDesigner")};
    }
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would show
    // up in the comparisons.
    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder_;
};

TEST_F(PluginDescriptorTest, FileNameCarriesTheVersionInHexadecimal) {
    EXPECT_EQ(QFileInfo(PluginDescriptorPath(Info(0x40005))).fileName(), "Lacewyn.04.05.kvplugin");
    EXPECT_EQ(QFileInfo(PluginDescriptorPath(Info(0xA000C))).fileName(), "Lacewyn.0a.0c.kvplugin");
    EXPECT_EQ(QFileInfo(PluginDescriptorPath(Info(0))).fileName(), "Lacewyn.00.00.kvplugin");
    // Two digits are the minimum width and not a limit: the halves 0x0123 and 0x0456 are printed
    // as 123 and 456 without being cut.
    EXPECT_EQ(QFileInfo(PluginDescriptorPath(Info(0x1230456))).fileName(), "Lacewyn.123.456.kvplugin");
    // An empty path gives the same version as the path of the running program. A program without
    // version information, here the shell, gives 0.
    EXPECT_EQ(ReadFileVersion({}), 0x40005u);
    EXPECT_EQ(ReadFileVersion(QCoreApplication::applicationFilePath()), 0x40005u);
    EXPECT_EQ(ReadFileVersion(QStringLiteral("/bin/sh")), 0u);
}

TEST_F(PluginDescriptorTest, RegisteringTwiceWritesTheSameBytes) {
    const QByteArray expected = test::ReadAll(LACEWYN_TEST_DATA "/Lacewyn.04.05.kvplugin");
    // Stops here if the reference file could not be read, as comparing against empty bytes would
    // say nothing.
    ASSERT_FALSE(expected.isEmpty());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(WritePluginDescriptorFile(true, Info()));
        EXPECT_EQ(test::ReadAll(PluginDescriptorPath(Info())).toStdString(), expected.toStdString());
    }
    // The second round replaced the first round's file and left no backup or temporary file beside
    // it.
    EXPECT_EQ(Files(), QStringList{"Lacewyn.04.05.kvplugin"});
}

TEST_F(PluginDescriptorTest, XmllintAcceptsTheDescriptor) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    PluginDescriptorInfo info = Info();
    // Holds the five characters XML has predefined entities for, plus a line break, all inside one
    // attribute value.
    info.programPath = QStringLiteral("/opt/a&b/<c>\n\"d\"'e'/lacewyn");
    ASSERT_TRUE(WritePluginDescriptorFile(true, info));
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), PluginDescriptorPath(info)});
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
}

TEST_F(PluginDescriptorTest, AwkwardPathsRoundTripThroughAnXmlReader) {
    PluginDescriptorInfo info = Info();
    info.programPath = QStringLiteral("/opt/a&b/<c>\nd\t\u00e9/lacewyn");
    const auto document = BuildPluginDescriptor(info);
    ASSERT_TRUE(document);
    // An XML parser turns a raw line break in an attribute into a space, so the break survives
    // only as a character reference. The same holds for the tab in this path.
    EXPECT_TRUE(document->contains("&#10;"));
    QXmlStreamReader reader(*document);
    QStringList paths;
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"general")
            paths << reader.attributes().value("path").toString();
        if (reader.isStartElement() && reader.name() == u"interface") {
            paths << reader.attributes().value("icon").toString();
            text = reader.attributes().value("text").toString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // The plain path comes from the "general" element and the one with ",102" from "interface", so
    // this also fixes the order of the two elements.
    EXPECT_EQ(paths, (QStringList{info.programPath, info.programPath + ",102"}));
    // The line break in the display text is written as a vertical bar.
    EXPECT_EQ(text, "Lacewyn|Designer");
}

TEST_F(PluginDescriptorTest, CharactersXmlCannotCarryWriteNoFileAndKeepTheOldOne) {
    ASSERT_TRUE(WritePluginDescriptorFile(true, Info()));
    const QByteArray before = test::ReadAll(PluginDescriptorPath(Info()));
    // U+0001, a lone surrogate and U+FFFF are outside the characters XML 1.0 allows, even as
    // references. The surrogate is appended as a QChar because a string literal cannot name it.
    for (const QString &path : {QStringLiteral("/opt/\x01/lacewyn"), QStringLiteral("/opt/") + QChar(0xD800),
                                QStringLiteral("/opt/\uFFFF")}) {
        PluginDescriptorInfo info = Info();
        info.programPath = path;
        EXPECT_FALSE(BuildPluginDescriptor(info));
        EXPECT_FALSE(WritePluginDescriptorFile(true, info));
    }
    // The refused infos share the version, and so the file name, of the good one. A writer that
    // opened the target before building the text would have emptied it.
    EXPECT_EQ(test::ReadAll(PluginDescriptorPath(Info())), before);
    EXPECT_EQ(Files(), QStringList{"Lacewyn.04.05.kvplugin"});
}

TEST_F(PluginDescriptorTest, UnregisterDeletesOnlyTheCurrentVersionsFile) {
    // The versions differ in the low half alone, which gives two files side by side: 04.05 and
    // 04.06.
    ASSERT_TRUE(WritePluginDescriptorFile(true, Info(0x40005)));
    ASSERT_TRUE(WritePluginDescriptorFile(true, Info(0x40006)));
    EXPECT_TRUE(WritePluginDescriptorFile(false, Info(0x40006)));
    EXPECT_EQ(Files(), QStringList{"Lacewyn.04.05.kvplugin"});
    EXPECT_TRUE(WritePluginDescriptorFile(false, Info(0x40006))); // already gone: no error
}

TEST_F(PluginDescriptorTest, RegisterSwitchWritesIntoTheSharedFolder) {
    TestAppContext app(kStandardLook, {{kStrPluginText, "Lacewyn"}});
    ScopedApp current(app);
    // No info is passed here, so the folder, version and program path are worked out from the
    // running program and the current app.
    WritePluginDescriptor(true);
    const QString path = PluginDescriptorFolder() + "/Lacewyn.04.05.kvplugin";
    EXPECT_TRUE(PluginDescriptorFolder().endsWith("/Korvane/PLUGINS"));
    EXPECT_TRUE(test::ReadAll(path).contains(QCoreApplication::applicationFilePath().toUtf8()));
    // Besides testing the removal, this takes the file out of the shared folder again.
    WritePluginDescriptor(false);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(PluginDescriptorTest, EnsureFolderMakesEveryLevelOrFallsBack) {
    QString nested = folder_.path() + "/a/b/c/";
    EXPECT_TRUE(EnsureFolder(nested, false));
    EXPECT_EQ(nested, folder_.path() + "/a/b/c/");
    EXPECT_TRUE(QFileInfo(nested).isDir());

    test::WriteAll(folder_.path() + "/file", "x");
    // A regular file stands where a parent folder would be needed, so this path cannot be created.
    QString blocked = folder_.path() + "/file/sub";
    EXPECT_FALSE(EnsureFolder(blocked, false));
    // Without the fallback a failure leaves the caller's string as it was. With it, the string is
    // replaced by the temporary folder and the call succeeds.
    EXPECT_EQ(blocked, folder_.path() + "/file/sub");
    EXPECT_TRUE(EnsureFolder(blocked, true));
    EXPECT_EQ(QDir(blocked), QDir(QDir::tempPath()));
}

} // namespace
} // namespace lacewyn
