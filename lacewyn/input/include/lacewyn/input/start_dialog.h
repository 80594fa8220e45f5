#pragma once
// The start dialog ("Stitch Creation Wizard"): open a picture, start an empty grid, reopen the last
// project, pick a recent one, or acquire a picture; with the switches for the look and for
// showing it at start-up. It records what runs after it (a wizard or the projects browser), and
// RunStartDialog runs that once the dialog has ended.
#include <lacewyn/dialogkit/help_dialog.h>

#include <QString>

#include <functional>

class QWidget;

namespace lacewyn {

class CDlgButton;
class CDlgCheckBtn;
class CLacewyn40Doc;
class WizardHost;

inline constexpr int kStartDialogTemplate = 166;
inline constexpr int kOpenPictureId = 1131;
inline constexpr int kEmptyGridId = 1135;
inline constexpr int kLastProjectId = 1127;
inline constexpr int kAnotherProjectId = 1129;
inline constexpr int kAcquirePictureId = 1133;
inline constexpr int kCloseWizardId = 2;
inline constexpr int kStandardLookId = 1138;
inline constexpr int kNoStartDialogId = 1137;

enum class StartFollowUp { None, PictureWizard, NewGridWizard, ProjectsBrowser };

class CWizzard : public CTmHelpDlg {
    Q_OBJECT
public:
    // Runs the Get Picture dialog; true when it ended with a picture for the wizard.
    using GetPictureRunner = std::function<bool(CWizzard &start)>;

    CWizzard(CLacewyn40Doc &doc, WizardHost &host, QWidget *parent = nullptr);
    ~CWizzard() override;

    void OnInitDialog() override;
    // Runs the action of a control as its button does.
    void OnCommand(int id);
    // Asks for a picture through the document's picture input and gives it to the document; 1
    // when one was loaded.
    int OpenPictureFromDisk();
    bool RunGetPictureDialog();
    // Ends the dialog with OK, the picture wizard to follow (a picture arrived for it).
    void EndForPictureWizard();

    void SetGetPictureRunner(GetPictureRunner runner) { runGetPicture_ = std::move(runner); }

    StartFollowUp FollowUp() const { return followUp_; }
    bool InterfaceSwitched() const { return interfaceSwitched_; }
    QWidget &Control(int id) const;

private:
    void End(int code, StartFollowUp followUp);
    void OnStandardLook();

    CLacewyn40Doc &doc_;
    WizardHost &host_;
    StartFollowUp followUp_ = StartFollowUp::None;
    bool interfaceSwitched_ = false;
    GetPictureRunner runGetPicture_;
    CDlgCheckBtn *standardLook_;
    CDlgCheckBtn *noStartDialog_;
};

enum class StartDialogEnd { Finished, RunAgain };

// Runs the start dialog once, then what it asked to follow; RunAgain after the look switch.
StartDialogEnd RunStartDialog(CLacewyn40Doc &doc, WizardHost &host);
// The open start dialog, if any (set while RunStartDialog runs it).
CWizzard *OpenStartDialog();

} // namespace lacewyn
