#pragma once
// "Get Picture": a picture for the wizard from the scanner or from a camera card. The scanner's
// picture arrives later, through TWAIN, and continues the wizard; the camera's is chosen in a
// file dialog that starts in the card's folder.
#include <lacewyn/dialogkit/help_dialog.h>

#include <QString>

#include <functional>

class QTimer;

namespace lacewyn {

class CLacewyn40Doc;
class WizardHost;

inline constexpr int kGetPictureTemplate = 177;
inline constexpr int kUseScannerId = 1147;
inline constexpr int kUseCameraId = 1149;
inline constexpr int kTwainSettingsId = 1155;
inline constexpr int kSourcePollTimer = 13;
inline constexpr int kSourcePollMs = 500;

// Modes of the TWAIN settings dialog.
inline constexpr int kTwainSettingsAll = -1;
inline constexpr int kTwainSettingsScanner = 0;
inline constexpr int kTwainSettingsCamera = 2;

class CWizardTWAIN : public CTmHelpDlg {
    Q_OBJECT
public:
    // Whether a TWAIN source is busy acquiring; the buttons wait while it is.
    using SourceBusy = std::function<bool()>;
    // The camera card's picture folder, empty (after the finder's message) when none.
    using CardFinder = std::function<QString()>;

    CWizardTWAIN(CLacewyn40Doc &doc, WizardHost &host, QWidget *parent = nullptr);
    ~CWizardTWAIN() override;

    void OnInitDialog() override;
    void OnTimer();
    void OnScanner();
    void OnCamera();
    void OnSettings();
    // The TWAIN "CAMERA" source, as the scanner action; no control reaches it.
    void OnTwainCamera();

    void SetSourceBusy(SourceBusy busy) { sourceBusy_ = std::move(busy); }
    void SetCardFinder(CardFinder finder) { findCard_ = std::move(finder); }
    QWidget &Control(int id) const;

private:
    // Acquires from the source the TWAIN section names under key, asking for one first in the
    // settings mode when it is not installed.
    void AcquireFrom(const QString &key, int settingsMode);

    CLacewyn40Doc &doc_;
    WizardHost &host_;
    SourceBusy sourceBusy_;
    CardFinder findCard_;
    QTimer *timer_;
};

// The open Get Picture dialog, if any.
CWizardTWAIN *OpenGetPictureDialog();

} // namespace lacewyn
