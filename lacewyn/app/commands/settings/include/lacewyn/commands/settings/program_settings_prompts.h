#pragma once
// The settings commands' prompts as the program answers them: its stitch, size, canvas, colour,
// symbol, floss colours and converting dialogs, and the application's project-file prompt.
#include <lacewyn/commands/settings/settings_prompts.h>

#include <functional>

class QWidget;

namespace lacewyn {

class ProgramSettingsPrompts : public SettingsPrompts {
public:
    // parent owns the dialogs (the main window); askProjectFile is the application's prompt.
    ProgramSettingsPrompts(QWidget *parent, std::function<QString()> askProjectFile)
        : parent_(parent), askProjectFile_(std::move(askProjectFile)) {}

    std::optional<int> ChooseStitchKind(int kind) override;
    std::optional<CanvasSizeAnswer> AskCanvasSize(const CanvasSizeRequest &request) override;
    std::optional<CanvasRequest> AskCanvas(const CanvasRequest &request) override;
    bool SelectColor(CLacewyn40Doc &doc, CStitchParams &params, int &listView) override;
    bool ChooseSymbol(const SymbolRequest &request, FlossArray &flosses) override;
    bool EditFlossColors(CLacewyn40Doc &doc, int &listView) override;
    void ConvertingOptions(CLacewyn40Doc &doc) override;
    QString AskProjectFile() override;

private:
    QWidget *parent_;
    std::function<QString()> askProjectFile_;
};

} // namespace lacewyn
