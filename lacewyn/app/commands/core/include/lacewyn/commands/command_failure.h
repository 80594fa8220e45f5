#pragma once
// The message a user is shown when a command or an event handler ended with an exception, and the
// one place a command's exception is caught.
#include <QString>

#include <functional>

namespace lacewyn {

// Call only inside a catch block: describes the exception being handled.
[[gnu::visibility("default")]] QString DescribeCurrentException();

// Shows the message of a command that threw.
using CommandFailureReport = std::function<void(int id, const QString &message)>;

// Runs handler(id); what it throws goes, described, to report, or without one to the log, so no
// exception leaves a command.
[[gnu::visibility("default")]] void RunReportingFailure(int id, const std::function<void(int)> &handler,
                                                        const CommandFailureReport &report);

} // namespace lacewyn
