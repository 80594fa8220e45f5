#pragma once
// The message a user is shown when a command or an event handler ended with an exception.
#include <QString>

namespace lacewyn {

// Call only inside a catch block: describes the exception being handled.
[[gnu::visibility("default")]] QString DescribeCurrentException();

} // namespace lacewyn
