#pragma once
// The wizards and the start dialog in the program: the host they see (main window, menus and
// bars, projects, posted commands, and the settings pages the program's dialogs provide) and the
// start dialog behind the "&Wizard..." command.
#include <lacewyn/commands/view/start_wizard_service.h>
#include <lacewyn/input/wizard_host.h>

#include <functional>

namespace lacewyn {

struct ProgramWizardHooks {
    std::function<QWidget *()> mainWindow;
    std::function<void()> updateInterface;
    std::function<bool(const QString &path)> openDocumentFile;
    std::function<bool()> promptOpenProject;
    std::function<void(int id)> postCommand;
    std::function<bool(QWidget *parent, int mode)> twainSettings;
};

class ProgramWizardHost : public WizardHost {
public:
    explicit ProgramWizardHost(ProgramWizardHooks hooks) : hooks_(std::move(hooks)) {}

    QWidget *MainWindow() override { return hooks_.mainWindow(); }
    void UpdateInterface() override { hooks_.updateInterface(); }
    bool OpenDocumentFile(const QString &path) override { return hooks_.openDocumentFile(path); }
    bool PromptOpenProject() override { return hooks_.promptOpenProject(); }
    void PostCommand(int id) override { hooks_.postCommand(id); }
    bool RunTwainSettings(QWidget *parent, int mode) override { return hooks_.twainSettings(parent, mode); }
    std::unique_ptr<StitchSizePage> MakeStitchSizePage(QWidget &frame) override;
    std::unique_ptr<CanvasPage> MakeCanvasPage(QWidget &frame) override;
    std::unique_ptr<StitchKindPage> MakeStitchKindPage(QWidget &frame) override;

private:
    ProgramWizardHooks hooks_;
};

class ProgramStartWizard : public StartWizardService {
public:
    explicit ProgramStartWizard(WizardHost &host) : host_(host) {}
    Outcome Run(CLacewyn40Doc &doc) override;

private:
    WizardHost &host_;
};

} // namespace lacewyn
