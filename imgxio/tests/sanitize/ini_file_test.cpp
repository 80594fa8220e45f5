/*
 * Tests the INI text model: parsing, lookup, editing and saving. Edits change the parsed text in
 * memory, and it reaches the disk when Save is called.
 */
#include "../../src/ini_file.h"
#include "../support/test_support.h"

#include <gtest/gtest.h>

namespace imgxio {
namespace {

TEST(IniFile, LooksUpWithoutCaseFirstMatchWinsValuesTrimmed) {
    // The second Converters section is not merged into the first, so key 5 does not show up.
    // Repeated keys are both listed, though Value returns the first.
    IniFile ini = IniFile::Parse("; head\r\n[converters]\r\n 0 =  cvpng.so  \r\n0=second\r\n;1=commented\r\n"
                                 "junk line\r\n[Converters]\r\n5=ignored\r\n[Settings]\nSaveDir=\n");
    EXPECT_EQ(ini.Value("CONVERTERS", "0"), "cvpng.so");
    EXPECT_EQ(ini.Keys("Converters"), (std::vector<std::string>{"0", "0"}));
    // A key with no value gives an empty string, a missing key nullopt.
    EXPECT_EQ(ini.Value("Settings", "savedir"), "");
    EXPECT_EQ(ini.Value("Settings", "Missing"), std::nullopt);
    EXPECT_EQ(ini.Value("Nowhere", "0"), std::nullopt);
}

TEST(IniFile, RewriteKeepsKeyOrderAndOtherSections) {
    IniFile ini = IniFile::Parse("[Browse]\nx=1\n\n[Converters]\n10=a\n2=b\n[Settings]\nSaveDir=/a\n");
    ini.SetValue("Settings", "SaveDir", "/b");
    ini.SetValue("Settings", "OpenDir", "/c");
    // New keys go to the end of their section, unsorted: 1 follows 2.
    ini.SetValue("Converters", "1", "c");
    EXPECT_EQ(ini.Text(),
              "[Browse]\nx=1\n\n[Converters]\n10=a\n2=b\n1=c\n[Settings]\nSaveDir=/b\nOpenDir=/c\n");
    ini.RemoveSection("converters");
    // The removed section is created again, now at the end.
    ini.SetValue("Converters", "0", "z");
    EXPECT_EQ(ini.Text(), "[Browse]\nx=1\n\n[Settings]\nSaveDir=/b\nOpenDir=/c\n[Converters]\n0=z\n");
}

TEST(IniFile, MalformedLinesNeitherCrashNorVanish) {
    // Lines that cannot be understood are kept byte for byte.
    const std::string text = "[Unclosed\n=novalue\n[]\nkey\n\x01\xff=\xfe\n";
    IniFile ini = IniFile::Parse(text);
    EXPECT_EQ(ini.Text(), text);
    EXPECT_TRUE(ini.Keys("Unclosed").empty());
}

TEST(IniFile, SaveReplacesTheFileWhole) {
    std::string dir = test::MakeTempDir();
    IniFile ini = IniFile::Parse("[A]\nb=c\n");
    ASSERT_TRUE(ini.Save(dir + "/x.ini"));
    EXPECT_EQ(test::ReadText(dir + "/x.ini"), "[A]\nb=c\n");
    // Save does not create a missing folder.
    EXPECT_FALSE(ini.Save(dir + "/missing/x.ini"));
    EXPECT_TRUE(IniFile::Load(dir + "/nothing.ini").Keys("A").empty());
}

} // namespace
} // namespace imgxio
