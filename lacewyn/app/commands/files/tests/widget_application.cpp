// The test program's one application object, a widget one, made before any test: the document
// fixtures make a plain GUI application when none exists yet, and the widget tests that run after
// one of theirs in the same process could then create no widget.
#include "services_test_support.h"

#include <gtest/gtest.h>

namespace {

class WidgetApplication : public ::testing::Environment {
public:
    void SetUp() override { lacewyn::test::GuiApp(); }
};

[[maybe_unused]] ::testing::Environment *const kWidgetApplication =
    ::testing::AddGlobalTestEnvironment(new WidgetApplication);

} // namespace
