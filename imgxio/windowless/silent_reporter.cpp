// A program without windows has nowhere to show a failure unless it sets a reporter of its own.
#include "errors.h"

namespace imgxio {

void DefaultReporter(QWidget *, int, const std::string &) {}

} // namespace imgxio
