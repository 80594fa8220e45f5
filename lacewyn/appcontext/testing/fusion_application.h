#pragma once
// One QApplication in the Fusion style for a whole widget test program, so pixels and sizes do
// not depend on the desktop's style.
#include <QApplication>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lacewyn::test {

class FusionApplicationEnvironment : public testing::Environment {
public:
    explicit FusionApplicationEnvironment(std::string programName) : name_(std::move(programName)) {}

    void SetUp() override {
        argv_[0] = name_.data();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    void TearDown() override { app_.reset(); }

private:
    std::string name_;
    // QApplication keeps references to both for its lifetime.
    int argc_ = 1;
    char *argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
};

} // namespace lacewyn::test
