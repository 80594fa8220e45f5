#include "dialogs_test_support.h"

#include <lacewyn/dialogs/dialog_data.h>
#include <lacewyn/services/program_strings.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyleFactory>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "lacewyn_shelldialogs_tests";
        static char *argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment *const g_environment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

std::vector<TestString> ProgramStringList() {
    std::vector<TestString> strings;
    for (const platform::KvModuleString &entry : ProgramStrings())
        strings.push_back({entry.id, QString::fromUtf8(entry.text)});
    return strings;
}

} // namespace

DialogsContext::DialogsContext() : TestAppContext(kStandardLook, ProgramStringList()) {}

void TypeInto(QSpinBox &spin, const QString &text) {
    SpinEdit(spin).setText(text);
}

} // namespace lacewyn::test
