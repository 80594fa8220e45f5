/*
 * Turns the argument list into a CommandLine in one pass: an argument without a switch name may
 * become the file, and a known switch name, in upper or lower case, sets the action or turns off
 * the splash. Nothing is opened or checked here; IsProjectPath judges a path by its ending alone.
 */
#include <lacewyn/startup/command_line.h>

namespace lacewyn {
namespace {

// The switch's name without its dashes, or empty when argument is not a switch.
QString SwitchName(const QString &argument) {
    if (argument.startsWith(QStringLiteral("--")))
        return argument.mid(2);
    // A lone "-" is no switch, and "--" yields an empty name, so ParseCommandLine takes either as
    // a file candidate.
    if (argument.startsWith(u'-') && argument.size() > 1)
        return argument.mid(1);
    return {};
}

bool IsOneOf(const QString &name, std::initializer_list<const char *> names) {
    for (const char *candidate : names)
        if (name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments) {
    CommandLine line;
    for (const QString &argument : arguments) {
        const QString name = SwitchName(argument);
        if (name.isEmpty()) {
            // The first file wins: "a.cse b.cse" leaves line.file at "a.cse".
            if (line.file.isEmpty())
                line.file = argument;
            continue;
        }
        if (IsOneOf(name, {"Register", "Regserver", "RegisterPerUser", "RegserverPerUser"}))
            line.action = CommandLine::Action::Register;
        else if (IsOneOf(name, {"Unregister", "Unregserver", "UnregisterPerUser", "UnregserverPerUser"}))
            line.action = CommandLine::Action::Unregister;
        else if (IsOneOf(name, {"nologo", "Embedding", "Automation"}))
            line.showSplash = false;
        // Other switches (Qt's own, printing) are not the application's.
    }
    return line;
}

bool IsProjectPath(const QString &path) {
    return path.endsWith(QStringLiteral(".cse"), Qt::CaseInsensitive);
}

} // namespace lacewyn
