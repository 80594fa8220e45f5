/*
 * Tables of argument lists check how the command line becomes an action, a file and a splash
 * choice, and which paths count as projects. ParseCommandLine takes switches in any letter case
 * after one or two dashes, skips unknown switches and keeps the first other argument as the file.
 * A leading slash marks a path, not a switch, so "/register" is a file.
 */
#include <lacewyn/startup/command_line.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using Action = CommandLine::Action;

struct LineCase {
    QStringList arguments;
    Action action;
    QString file;
    bool splash;
};

TEST(CommandLineTest, SwitchesAndFiles) {
    const LineCase cases[] = {
        {{}, Action::Run, "", true},
        {{"x.JPG"}, Action::Run, "x.JPG", false},
        {{"--register"}, Action::Register, "", true},
        {{"-REGSERVER"}, Action::Register, "", true},
        {{"--RegisterPerUser"}, Action::Register, "", true},
        {{"-regserverperuser"}, Action::Register, "", true},
        {{"--unregister"}, Action::Unregister, "", true},
        {{"-UnregServer"}, Action::Unregister, "", true},
        {{"--unregisterperuser"}, Action::Unregister, "", true},
        {{"/register"}, Action::Run, "/register", false},
        {{"/home/ann/p.cse", "b.cse"}, Action::Run, "/home/ann/p.cse", false},
        {{"-nologo"}, Action::Run, "", false},
        {{"--unknown", "a.png"}, Action::Run, "a.png", false},
        {{"-"}, Action::Run, "-", false},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.file, c.file);
        // The splash needs both the flag and an empty file name. The "-nologo" row has no file, so
        // there the flag itself must be false.
        EXPECT_EQ(line.showSplash && line.file.isEmpty(), c.splash);
    }
}

TEST(CommandLineTest, ProjectsAreNamedByTheirExtensionInAnyCase) {
    EXPECT_TRUE(IsProjectPath("p.CSE"));
    EXPECT_TRUE(IsProjectPath("/a.b/p.cse"));
    EXPECT_TRUE(IsProjectPath("p.Cse"));
    EXPECT_FALSE(IsProjectPath("x.JPG"));
    EXPECT_FALSE(IsProjectPath("cse"));
    EXPECT_FALSE(IsProjectPath("p.cse.png"));
}

} // namespace
} // namespace lacewyn
