#pragma once
// The update notice: what the last reply said, with buttons that open the update and
// information pages in the user's web browser.
#include <lacewyn/update/update_reply.h>

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lacewyn {

class AppContext;
class CUpdateChecker;

inline constexpr int kUpdateDlgTemplate = 444;
inline constexpr int kIdMoreInfoSite = 1347;
inline constexpr int kIdUpdateHeader = 1348;
inline constexpr int kIdUpdateText = 1349;
inline constexpr int kStrNoUpdatesFound = 55;
inline constexpr int kStrCriticalUpdates = 64;
inline constexpr int kStrCouldNotCheckUpdates = 30114;

// Opens a web address; answers whether it was handed on.
using UrlOpener = std::function<bool(const QUrl &)>;

// Only http and https addresses with a host are ever opened.
bool IsWebAddress(const QString &text);

class CUpdateDlg : public QDialog {
public:
    // opener defaults to QDesktopServices::openUrl.
    CUpdateDlg(const UpdateReply &reply, QWidget *parent = nullptr, UrlOpener opener = {});
    ~CUpdateDlg() override;

    void OnMoreInfo();
    void OnGetUpdates();

    QLabel *Header() const { return header_; }
    QPlainTextEdit *Text() const { return text_; }
    QPushButton *MoreInfoButton() const { return moreInfo_; }
    QPushButton *GetUpdatesButton() const { return getUpdates_; }

private:
    void Open(const QString &address);

    UpdateReply reply_;
    UrlOpener opener_;
    QLabel *header_;
    QPlainTextEdit *text_;
    QPushButton *getUpdates_;
    QPushButton *moreInfo_;
};

// The main window's handler of the notice event, given the checker's reply: shows the notice
// modally on the main window when the status is not 0.
void OnUpdateNotice(const UpdateReply &reply, QWidget *mainWindow);

// The command "Check for updates...": a synchronous check; without a notice to show, "No
// updates found!" after a reply, else a box saying that the check could not be made.
void CheckForUpdatesCommand(CUpdateChecker &checker, AppContext &app);

} // namespace lacewyn
