#pragma once
// The one Qt application of a test program, made alike in every layer: an environment that holds
// it for the whole program, or an application made on first use by the fixtures that need one.
// Application is QGuiApplication, or QApplication (include <QApplication>) for widgets.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::testing {

// The argument vector an application keeps referring to for its whole life.
class ApplicationArguments {
public:
    explicit ApplicationArguments(std::string programName) : name_(std::move(programName)) {
        argv_[0] = name_.data();
    }
    int &Count() { return argc_; }
    char **Vector() { return argv_; }

private:
    std::string name_;
    int argc_ = 1;
    char *argv_[2] = {nullptr, nullptr};
};

// Makes an Application unless the program already has an application of any kind. It is never
// destroyed: Qt's own statics may already be gone when the process exits.
template <class Application> void EnsureApplication(const char *programName) {
    if (QCoreApplication::instance())
        return;
    static ApplicationArguments arguments(programName);
    new Application(arguments.Count(), arguments.Vector());
}

// Holds an Application from before the first test to after the last.
template <class Application> class ApplicationEnvironment : public ::testing::Environment {
public:
    explicit ApplicationEnvironment(std::string programName) : arguments_(std::move(programName)) {}

    void SetUp() override { app_ = std::make_unique<Application>(arguments_.Count(), arguments_.Vector()); }
    void TearDown() override { app_.reset(); }

private:
    ApplicationArguments arguments_;
    std::unique_ptr<Application> app_;
};

// Registers the environment of a test program; call once, at namespace scope of one source file.
template <class Application>::testing::Environment *AddApplicationEnvironment(std::string programName) {
    return ::testing::AddGlobalTestEnvironment(
        new ApplicationEnvironment<Application>(std::move(programName)));
}

} // namespace platform::testing
