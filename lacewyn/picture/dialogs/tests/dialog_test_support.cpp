#include "dialog_test_support.h"

#include <memory>

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace lacewyn {

namespace {

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "picture_dialogs_tests";
        static char *argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        context_ = std::make_unique<TestAppContext>(
            kStandardLook,
            std::vector<TestString>{{156, "Rotate layer"}, {61588, "Auto"}, {61584, "Heavy Shadow"}});
        SetApp(context_.get());
    }
    void TearDown() override {
        SetApp(nullptr);
        context_.reset();
        app_.reset();
    }
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<TestAppContext> context_;
};

QtEnvironment *const environment =
    static_cast<QtEnvironment *>(testing::AddGlobalTestEnvironment(new QtEnvironment));

} // namespace

TestAppContext &TestApp() {
    return *environment->context_;
}

void WhenDialogOpens(std::function<void(QDialog &)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

} // namespace lacewyn
