#pragma once
// One QApplication in the Fusion style for a whole widget test program, so pixels and sizes do
// not depend on the desktop's style.
#include <platform/testing/test_application.h>

#include <QApplication>
#include <QStyleFactory>

#include <string>

namespace lacewyn::test {

class FusionApplicationEnvironment : public platform::testing::ApplicationEnvironment<QApplication> {
public:
    explicit FusionApplicationEnvironment(std::string programName)
        : ApplicationEnvironment(std::move(programName)) {}

    void SetUp() override {
        ApplicationEnvironment::SetUp();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
};

} // namespace lacewyn::test
