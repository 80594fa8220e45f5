// Text fragments need a QApplication; the tests run with the offscreen platform.
#include <platform/testing/test_application.h>

#include <QApplication>

namespace {

[[maybe_unused]] const auto *const kKvfrgTestApplication =
    platform::testing::AddApplicationEnvironment<QApplication>("kvfrg");

} // namespace
