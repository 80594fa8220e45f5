/*
 * Runs the start menu as a modal dialog and then the step the user chose in it. Loading a picture
 * or the last project happens while the dialog is open, but the following wizards and the projects
 * browser do not: End only records a follow-up, and RunStartDialog acts on it once the dialog is
 * destroyed. A static pointer makes the open dialog reachable, so ContinueWizard can end it when a
 * picture arrives by another route. Switching the interface look also ends the dialog and asks the
 * caller to run it again.
 */
#include <lacewyn/input/start_dialog.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/view/picture_input.h>
#include <lacewyn/input/conversion_wizard.h>
#include <lacewyn/input/get_picture_dialog.h>
#include <lacewyn/input/projects_browser.h>
#include <lacewyn/input/wizard_host.h>

#include <platform/filefilter/file_filter.h>

#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>

namespace lacewyn {

namespace start_dialog_detail {

constexpr int kAllSupportedText = 202;
constexpr int kWantRgb = 16;
constexpr int kStartStep = 0;

// The QPointer turns null by itself if the dialog is destroyed, so no caller is left with a
// dangling pointer.
QPointer<CWizzard> &OpenStart() {
    static QPointer<CWizzard> dialog;
    return dialog;
}

} // namespace start_dialog_detail

namespace sdd = start_dialog_detail;

CWizzard *OpenStartDialog() {
    return sdd::OpenStart().data();
}

CWizzard::CWizzard(CLacewyn40Doc &doc, WizardHost &host, QWidget *parent)
    : CTmHelpDlg(kStartDialogTemplate, parent), doc_(doc), host_(host), runGetPicture_([this](CWizzard &) {
          // The default way to acquire a picture: a nested modal dialog, where only Accepted
          // counts as success. RunGetPictureDialog calls it through the member.
          CWizardTWAIN dialog(doc_, host_, this);
          return dialog.exec() == QDialog::Accepted;
      }),
      standardLook_(new CDlgCheckBtn(QStringLiteral("&Standard Windows interface"), this)),
      noStartDialog_(new CDlgCheckBtn(QStringLiteral("&Don't show this Wizard on start"), this)) {
    setWindowTitle(QStringLiteral("Stitch Creation Wizard"));
    auto *layout = new QVBoxLayout(this);
    const std::pair<int, const char *> buttons[] = {
        {kOpenPictureId, "Open &Picture From Disk"}, {kEmptyGridId, "Open &Empty Grid"},
        {kLastProjectId, "Open &Last Project"},      {kAnotherProjectId, "Select &Another Project"},
        {kAcquirePictureId, "&Acquire Picture"},     {kCloseWizardId, "Close Wizard"}};
    for (const auto &[id, text] : buttons) {
        auto *button = new CDlgButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::number(id));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        button->setAutoDefault(false);
        button->setMinimumWidth(260);
        layout->addWidget(button);
        // The id is copied into the lambda, which outlives both the loop and the local table.
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    }
    standardLook_->setObjectName(QString::number(kStandardLookId));
    noStartDialog_->setObjectName(QString::number(kNoStartDialogId));
    layout->addWidget(standardLook_);
    layout->addWidget(noStartDialog_);
    // Connected to clicked, which SetCheck does not emit. Setting the boxes in OnInitDialog thus
    // runs no command; for this box a command would end the dialog.
    connect(standardLook_, &QAbstractButton::clicked, this, [this] { OnCommand(kStandardLookId); });
    connect(noStartDialog_, &QAbstractButton::clicked, this, [this] { OnCommand(kNoStartDialogId); });
}

CWizzard::~CWizzard() = default;

QWidget &CWizzard::Control(int id) const {
    return *findChild<QWidget *>(QString::number(id));
}

void CWizzard::OnInitDialog() {
    Profile &profile = App().Settings();
    // The stored value is the state of the "Don't show" box, so despite the key's name a nonzero
    // SHOWONSTART checks it. OnCommand writes it back in the same sense.
    noStartDialog_->SetCheck(
        profile.GetProfileInt(QStringLiteral("WIZARD"), QStringLiteral("SHOWONSTART"), 0) != 0);
    CTmHelpDlg::OnInitDialog();
    interfaceSwitched_ = false;
    // Only a remembered path is needed to enable the button. Whether the file still exists is
    // tested when it is clicked.
    Control(kLastProjectId)
        .setEnabled(
            !profile.GetProfileString(QStringLiteral("WIZARD"), QStringLiteral("LASTPROJECT")).isEmpty());
    // Picture editing is finished and the selection dropped before the document goes back to its
    // first step.
    doc_.FinishPictureEditing();
    if (doc_.m_selection)
        doc_.SetSelection(nullptr);
    doc_.GoToStep(sdd::kStartStep);
    standardLook_->SetCheck(App().Options().winInterface != 0);
}

// The code and the follow-up are independent: RunStartDialog ignores the result of exec and reads
// only the follow-up, which is why some commands end with Rejected and still lead on to a wizard.
void CWizzard::End(int code, StartFollowUp followUp) {
    followUp_ = followUp;
    QDialog::done(code);
}

void CWizzard::EndForPictureWizard() {
    End(QDialog::Accepted, StartFollowUp::PictureWizard);
}

void CWizzard::OnCommand(int id) {
    switch (id) {
    case kOpenPictureId:
        if (OpenPictureFromDisk())
            End(QDialog::Accepted, StartFollowUp::PictureWizard);
        return;
    case kEmptyGridId:
        End(QDialog::Rejected, StartFollowUp::NewGridWizard);
        return;
    case kLastProjectId: {
        const QString last =
            App().Settings().GetProfileString(QStringLiteral("WIZARD"), QStringLiteral("LASTPROJECT"));
        // Tested from left to right, so the host is asked only for a file that exists. If any test
        // fails, the dialog stays open.
        if (!last.isEmpty() && QFileInfo::exists(last) && host_.OpenDocumentFile(last))
            End(QDialog::Accepted, StartFollowUp::None);
        return;
    }
    case kAnotherProjectId:
        End(QDialog::Rejected, StartFollowUp::ProjectsBrowser);
        return;
    case kAcquirePictureId:
        // ContinueWizard may already have ended this dialog while the nested one was running. It
        // is then hidden and has its follow-up, so it must not be ended twice.
        if (RunGetPictureDialog() && isVisible())
            End(QDialog::Accepted, StartFollowUp::PictureWizard);
        return;
    case kNoStartDialogId:
        App().Settings().WriteProfileInt(QStringLiteral("WIZARD"), QStringLiteral("SHOWONSTART"),
                                         noStartDialog_->GetCheck() ? 1 : 0);
        return;
    case kStandardLookId:
        OnStandardLook();
        return;
    case kCloseWizardId:
        End(QDialog::Rejected, StartFollowUp::None);
        return;
    default:
        return;
    }
}

void CWizzard::OnStandardLook() {
    // The running option and the stored setting are changed together, before the host rebuilds the
    // interface from them.
    App().Options().winInterface = standardLook_->GetCheck() ? 1 : 0;
    App().Settings().WriteProfileInt(QStringLiteral("INTERFACE"), QStringLiteral("WININTERFACE"),
                                     App().Options().winInterface);
    host_.UpdateInterface();
    // Makes RunStartDialog answer RunAgain, so that its caller can show the dialog anew in the
    // other look.
    interfaceSwitched_ = true;
    End(QDialog::Rejected, StartFollowUp::None);
}

// Returns 1 once the document holds the new picture. Every return of 0 comes before the first
// change, so a cancelled prompt or an unreadable file leaves the document as it was.
int CWizzard::OpenPictureFromDisk() {
    PictureInput *input = doc_.m_pInput;
    if (!input)
        return 0;
    // text ids: 202
    const QString filter =
        platform::BuildReadFilter(App().LoadString(sdd::kAllSupportedText), input->ReadFormats());
    const QString path = input->AskOpenFileName(QString(), filter);
    if (path.isEmpty())
        return 0;
    WAPtr picture = input->ReadImageFile(path, sdd::kWantRgb);
    if (!picture)
        return 0;
    // All fields are set before the views are told: the layouts, the zoom and the repaint that
    // follow must already see the new picture.
    doc_.m_strPicturePath = path;
    doc_.m_pPicture = std::move(picture);
    doc_.m_nPictureOrigin = PICTURE_FROM_FILE;
    doc_.m_pStitchImage = nullptr;
    doc_.m_nDisplayMode = 0;
    doc_.UpdateAllViewLayouts();
    doc_.ZoomViewsToHalf();
    doc_.UpdateAllViews();
    return 1;
}

bool CWizzard::RunGetPictureDialog() {
    // An empty function counts as no picture instead of being called, which would throw.
    return runGetPicture_ && runGetPicture_(*this);
}

StartDialogEnd RunStartDialog(CLacewyn40Doc &doc, WizardHost &host) {
    StartFollowUp followUp = StartFollowUp::None;
    bool switched = false;
    {
        // The dialog lives only in this block. Its answers are copied out, and it is gone before a
        // follow-up opens its own window.
        CWizzard dialog(doc, host, host.MainWindow());
        sdd::OpenStart() = &dialog;
        dialog.exec();
        // Cleared before the follow-up runs, so a ContinueWizard called from there finds no start
        // dialog to end.
        sdd::OpenStart() = nullptr;
        followUp = dialog.FollowUp();
        switched = dialog.InterfaceSwitched();
    }
    // A later scan from the menu does not continue into the wizard.
    doc.m_bContinueWizard = false;
    switch (followUp) {
    case StartFollowUp::PictureWizard:
        RunPictureWizard(doc, host);
        break;
    case StartFollowUp::NewGridWizard:
        RunNewGridWizard(doc, host);
        break;
    case StartFollowUp::ProjectsBrowser:
        RunProjectsBrowser(doc, host);
        break;
    case StartFollowUp::None:
        break;
    }
    return switched ? StartDialogEnd::RunAgain : StartDialogEnd::Finished;
}

void ContinueWizard(CLacewyn40Doc &doc, WizardHost &host) {
    // The inner dialog is ended first, since it runs inside the start dialog's command. Its exec
    // returns Accepted only later, when the start dialog is already hidden.
    if (CWizardTWAIN *getPicture = OpenGetPictureDialog(); getPicture && getPicture->isVisible())
        getPicture->done(QDialog::Accepted);
    // The start dialog runs the wizard once it has ended; the scanner's path runs it only there.
    if (CWizzard *start = OpenStartDialog()) {
        start->EndForPictureWizard();
        return;
    }
    // With no start dialog open, nobody else would run the wizard, so it starts here.
    RunPictureWizard(doc, host);
}

} // namespace lacewyn
