// The dialogs need a widget application for the whole test program.
#include <platform/testing/test_application.h>

#include <QApplication>

namespace {

[[maybe_unused]] const auto *const kPublishTestApplication =
    platform::testing::AddApplicationEnvironment<QApplication>("publish_tests");

} // namespace
