#pragma once
// Every dialog and palette of the program that answers F1 with its own help id, built (never
// shown) on a document and the main frame, so their help pages can be made from them.
#include <lacewyn/dialogkit/help_dialog.h>

#include <array>
#include <memory>
#include <vector>

namespace lacewyn {

class CLacewyn40Doc;
class CMainFrame;
class FramePalettes;
class SelectionBinding;
class WizardHost;

class ProgramDialogs {
public:
    ProgramDialogs(CLacewyn40Doc &doc, CMainFrame &frame);
    ~ProgramDialogs();
    ProgramDialogs(const ProgramDialogs &) = delete;
    ProgramDialogs &operator=(const ProgramDialogs &) = delete;

    const std::vector<std::unique_ptr<CTmHelpDlg>> &Dialogs() const { return dialogs_; }

private:
    std::unique_ptr<FramePalettes> palettes_;
    std::array<bool, 5> paletteOpen_{};
    // The selection dialog's settings and tool flag; declared before the dialogs that use it.
    std::unique_ptr<SelectionBinding> selection_;
    // The wizards' pages are made through it; declared before the dialogs that use it.
    std::unique_ptr<WizardHost> wizardHost_;
    std::vector<std::unique_ptr<CTmHelpDlg>> dialogs_;
};

} // namespace lacewyn
