#pragma once
#include "services_test_support.h"

// A program folder, profile and main frame of a start-up under test.
#include <lacewyn/services/program_context.h>
#include <lacewyn/startup/lacewyn40_app.h>

#include <QByteArray>
#include <QMainWindow>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lacewyn::test {

// The profile's file.
QString ProfilePath();
// Answers the next modal box (QMessageBox) shown with button, once.
void AnswerNextMessageBox(int standardButton, std::function<void()> before = {});
// Runs act on the next modal widget shown, once.
void OnNextModal(std::function<void(QWidget &modal)> act);

// A main frame that records what start-up and the commands ask of it.
class TestFrame : public QMainWindow, public ShellFrame {
public:
    QWidget &Window() override { return *this; }
    void UpdateInterface() override { ++interfaceUpdates; }
    void InitTaskBar() override { visibleAtTaskBar = isVisible(); }
    void SetStatusText(const QString &text) override { statusTexts << text; }
    void AutoSaveWithNotice() override { ++autosaves; }
    void UpdateRulers() override {}
    void InitialUpdateFrame() override { ++initialUpdates; }
    bool SaveModified() override { return saveModifiedAnswer; }
    void SendCommand(int id) override { commands.push_back(id); }

    int interfaceUpdates = 0;
    int initialUpdates = 0;
    bool visibleAtTaskBar = false;
    QStringList statusTexts;
    int autosaves = 0;
    bool saveModifiedAnswer = true;
    std::vector<int> commands;
};

class StartupTest : public ::testing::Test {
protected:
    StartupTest();
    ~StartupTest() override;

    // Makes the context and application object for one start with the environment below.
    CLacewyn40App &NewApp();
    bool Start(const QStringList &arguments = {});
    // The profile as INI text, before or after a start.
    void WriteProfile(const QByteArray &text);
    QByteArray Profile() const;
    // Saves an empty project at path.
    void SaveEmptyProject(const QString &path);
    // Saves at path the project that fill makes of an empty document.
    void SaveProject(const QString &path, const std::function<void(CLacewyn40Doc &)> &fill);

    QTemporaryDir root_;
    QString programFolder_;
    QString programPath_;
    StartupEnvironment env_;
    int hostAnswer_ = 1;
    int lookAnswer_ = kStandardLook;
    int lookQuestions_ = 0;
    int framesMade_ = 0;
    uint32_t now_ = 5000;
    std::vector<QString> restarts_;
    std::vector<QString> openFailures_;
    TestFrame *frame_ = nullptr;
    std::unique_ptr<ProgramContext> context_;
    std::unique_ptr<ScopedApp> scope_;
    std::unique_ptr<CLacewyn40App> app_;
};

} // namespace lacewyn::test
