/*
 * Lets the user fetch a picture from a scanner or camera, or change the TWAIN settings. A timer
 * polls the source and disables both acquiring buttons while it is busy. The scanner button goes
 * through AcquireFrom, which tries the source named in the settings and, if that fails, shows the
 * settings and tries once more; the camera button opens pictures from a card folder instead. Both
 * paths store this dialog in the shared pointer and set the document's continue flag before they
 * load anything.
 */
#include <lacewyn/input/get_picture_dialog.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/input/camera_card.h>
#include <lacewyn/input/twain_acquisition.h>
#include <lacewyn/input/wizard_host.h>

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace lacewyn {

namespace get_picture_detail {

// A QPointer turns null by itself when the dialog is destroyed, so callers get null rather than a
// stale address.
QPointer<CWizardTWAIN> &OpenGetPicture() {
    static QPointer<CWizardTWAIN> dialog;
    return dialog;
}

} // namespace get_picture_detail

CWizardTWAIN *OpenGetPictureDialog() {
    return get_picture_detail::OpenGetPicture().data();
}

CWizardTWAIN::CWizardTWAIN(CLacewyn40Doc &doc, WizardHost &host, QWidget *parent)
    : CTmHelpDlg(kGetPictureTemplate, parent), doc_(doc), host_(host),
      sourceBusy_([] { return TwainIsSourceEnabled() != 0; }), findCard_(&FindCameraCardFolder),
      timer_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Get Picture"));
    auto *layout = new QVBoxLayout(this);
    const std::pair<int, const char *> buttons[] = {{kUseScannerId, "Use My &Scanner..."},
                                                    {kUseCameraId, "Use My Digital &Camera..."},
                                                    {kTwainSettingsId, "S&ettings..."},
                                                    {2, "Cancel"}};
    for (const auto &[id, text] : buttons) {
        auto *button = new CDlgButton(QString::fromLatin1(text), this);
        // Control() searches for the id as an object name, so it has to be set before the connects
        // below.
        button->setObjectName(QString::number(id));
        // Push buttons in a dialog are auto-default in Qt, which would let Enter press one of
        // them.
        button->setAutoDefault(false);
        button->setMinimumWidth(220);
        layout->addWidget(button);
    }
    connect(static_cast<QPushButton *>(&Control(kUseScannerId)), &QPushButton::clicked, this,
            &CWizardTWAIN::OnScanner);
    connect(static_cast<QPushButton *>(&Control(kUseCameraId)), &QPushButton::clicked, this,
            &CWizardTWAIN::OnCamera);
    connect(static_cast<QPushButton *>(&Control(kTwainSettingsId)), &QPushButton::clicked, this,
            &CWizardTWAIN::OnSettings);
    connect(static_cast<QPushButton *>(&Control(2)), &QPushButton::clicked, this, &QDialog::reject);
    connect(timer_, &QTimer::timeout, this, &CWizardTWAIN::OnTimer);
}

CWizardTWAIN::~CWizardTWAIN() = default;

QWidget &CWizardTWAIN::Control(int id) const {
    // The id must belong to an existing child, because the result is dereferenced.
    return *findChild<QWidget *>(QString::number(id));
}

void CWizardTWAIN::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    // The timer is a child of the dialog, so polling ends at the latest when the dialog is
    // destroyed.
    timer_->start(kSourcePollMs);
}

void CWizardTWAIN::OnTimer() {
    const bool idle = !sourceBusy_();
    Control(kUseScannerId).setEnabled(idle);
    Control(kUseCameraId).setEnabled(idle);
}

void CWizardTWAIN::AcquireFrom(const QString &key, int settingsMode) {
    // Stored before the acquisition starts, so that code running during it can find this dialog
    // through OpenGetPictureDialog().
    get_picture_detail::OpenGetPicture() = this;
    doc_.m_bContinueWizard = true;
    const QString name = App().Settings().GetProfileString(QStringLiteral("TWAIN"), key);
    if (doc_.AcquireFromTwainSource(name))
        return;
    if (!host_.RunTwainSettings(host_.MainWindow(), settingsMode))
        return;
    // Read again, because the settings dialog may have stored another source under the same key.
    const QString chosen = App().Settings().GetProfileString(QStringLiteral("TWAIN"), key);
    if (doc_.AcquireFromTwainSource(chosen))
        doc_.m_strTwainSource = chosen;
}

void CWizardTWAIN::OnScanner() {
    AcquireFrom(QStringLiteral("SCANNER"), kTwainSettingsScanner);
}

void CWizardTWAIN::OnTwainCamera() {
    AcquireFrom(QStringLiteral("CAMERA"), kTwainSettingsCamera);
}

void CWizardTWAIN::OnCamera() {
    const QString folder = findCard_();
    // Without a card folder the shared pointer and the flag are left untouched.
    if (folder.isEmpty())
        return;
    get_picture_detail::OpenGetPicture() = this;
    doc_.m_bContinueWizard = true;
    // Kept only to compare addresses: OpenPicture may replace the picture, so this pointer must
    // not be dereferenced afterwards.
    const KvWA2000::WA *before = doc_.m_pPicture.get();
    doc_.OpenPicture(folder);
    // A cancelled file dialog loads nothing and keeps this dialog open.
    if (doc_.m_pPicture && doc_.m_pPicture.get() != before)
        QDialog::done(QDialog::Accepted);
}

void CWizardTWAIN::OnSettings() {
    host_.RunTwainSettings(nullptr, kTwainSettingsAll);
}

} // namespace lacewyn
