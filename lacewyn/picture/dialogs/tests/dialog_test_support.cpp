/*
 * Sets up the application context shared by all tests of the program and answers modal dialogs
 * from a zero timer. TestApp() is usable only between SetUp and TearDown, when the context exists.
 */
#include "dialog_test_support.h"

#include <platform/testing/test_application.h>

#include <memory>

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace lacewyn {

namespace {

class PictureDialogsEnvironment : public platform::testing::ApplicationEnvironment<QApplication> {
public:
    PictureDialogsEnvironment() : ApplicationEnvironment("picture_dialogs_tests") {}

    void SetUp() override {
        ApplicationEnvironment::SetUp();
        context_ = std::make_unique<TestAppContext>(
            kStandardLook,
            std::vector<TestString>{{156, "Rotate layer"}, {61588, "Auto"}, {61584, "Heavy Shadow"}});
        SetApp(context_.get());
    }
    void TearDown() override {
        // Unset before the context is destroyed, so the global never refers to a dead object.
        SetApp(nullptr);
        context_.reset();
        ApplicationEnvironment::TearDown();
    }
    std::unique_ptr<TestAppContext> context_;
};

// googletest owns and deletes the environment; this pointer only gives access to it.
PictureDialogsEnvironment *const environment = static_cast<PictureDialogsEnvironment *>(
    testing::AddGlobalTestEnvironment(new PictureDialogsEnvironment));

} // namespace

TestAppContext &TestApp() {
    return *environment->context_;
}

void WhenDialogOpens(std::function<void(QDialog &)> answer) {
    // The timer fires inside the dialog's own event loop, so this must be called before the code
    // that opens the dialog and blocks.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

} // namespace lacewyn
