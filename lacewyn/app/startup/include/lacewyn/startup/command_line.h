#pragma once
// The program's command line: a file to open, the register and unregister switches and the
// splash switch. Switches follow "-" or "--" and are matched without regard to case; an
// argument starting with "/" is a path.
#include <QString>
#include <QStringList>

namespace lacewyn {

struct CommandLine {
    enum class Action { Run, Register, Unregister };
    Action action = Action::Run;
    // The first argument that is not a switch; empty when there is none.
    QString file;
    bool showSplash = true;
};

// arguments without the program's own name.
CommandLine ParseCommandLine(const QStringList &arguments);

// Whether path names a project (".cse", any case) rather than a picture to import.
bool IsProjectPath(const QString &path);

} // namespace lacewyn
