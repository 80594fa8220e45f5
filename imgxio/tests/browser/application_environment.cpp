// The browser tests show dialogs and windows: one QApplication for the whole program.
#include <platform/testing/test_application.h>

#include <QApplication>

static auto *const kApplication =
    platform::testing::AddApplicationEnvironment<QApplication>("imgxio_browser_tests");
