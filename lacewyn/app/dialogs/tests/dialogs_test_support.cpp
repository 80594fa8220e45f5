/*
 * Sets up what the dialog tests share: one Qt application for the test program and a context
 * loaded with the program's own strings, so that expected messages can be compared word for word.
 */
#include "dialogs_test_support.h"

#include "testing/fusion_application.h"

#include <lacewyn/dialogs/dialog_data.h>
#include <lacewyn/services/program_strings.h>

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment and deletes it.
[[maybe_unused]] testing::Environment *const g_environment =
    testing::AddGlobalTestEnvironment(new FusionApplicationEnvironment("lacewyn_shelldialogs_tests"));

std::vector<TestString> ProgramStringList() {
    std::vector<TestString> strings;
    for (const platform::KvModuleString &entry : ProgramStrings())
        strings.push_back({entry.id, QString::fromUtf8(entry.text)});
    return strings;
}

} // namespace

DialogsContext::DialogsContext() : TestAppContext(kStandardLook, ProgramStringList()) {}

void TypeInto(QSpinBox &spin, const QString &text) {
    // Goes through the inner line edit, so text outside the spin's range arrives unclamped.
    SpinEdit(spin).setText(text);
}

} // namespace lacewyn::test
