#pragma once
// The services' test helpers (the widget application, whole-file reads and writes) and an
// event pump for waiting on queued hand-overs.
#include "../services/tests/services_test_support.h"

#include <functional>

namespace lacewyn::test {

// Processes events until done answers true or timeoutMs pass; answers done().
bool ProcessEventsUntil(const std::function<bool()> &done, int timeoutMs = 10000);

} // namespace lacewyn::test
