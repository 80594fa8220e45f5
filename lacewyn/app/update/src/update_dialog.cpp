/*
 * Builds the update notice from a reply and turns clicks into calls to the opener. Both page
 * addresses come from the server, so they go through one gate that drops whatever is not a web
 * address. A notice is shown only for a status other than 0, while the user's command adds a
 * message box just for the outcomes that bring no notice.
 */
#include <lacewyn/update/update_dialog.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/update/update_checker.h>

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lacewyn {

bool IsWebAddress(const QString &text) {
    // Strict parsing rejects a malformed address instead of repairing it. A bare host name has no
    // scheme and is refused as well.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

CUpdateDlg::CUpdateDlg(const UpdateReply &reply, QWidget *parent, UrlOpener opener)
    : QDialog(parent), reply_(reply), opener_(std::move(opener)) {
    if (!opener_)
        opener_ = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    setWindowTitle(QStringLiteral("Updates"));
    header_ = new QLabel(QStringLiteral("Updates are available for your version of software."), this);
    header_->setTextFormat(Qt::PlainText);
    if (reply_.status == 2)
        header_->setText(App().LoadString(kStrCriticalUpdates));
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    // The first message that is not empty wins: with message250 empty and message80 filled,
    // message80 is shown and message40 is ignored. If all are empty, the box stays blank.
    for (const QString *message : {&reply_.message250, &reply_.message80, &reply_.message40})
        if (!message->isEmpty()) {
            text_->setPlainText(*message);
            break;
        }
    getUpdates_ = new QPushButton(QStringLiteral("Get updates"), this);
    getUpdates_->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    moreInfo_ = new QPushButton(QStringLiteral("More info site"), this);
    moreInfo_->setVisible(!reply_.moreinfourl.isEmpty());
    SetControlId(getUpdates_, 1);
    SetControlId(cancel, 2);
    SetControlId(moreInfo_, kIdMoreInfoSite);
    SetControlId(header_, kIdUpdateHeader);
    SetControlId(text_, kIdUpdateText);
    connect(getUpdates_, &QPushButton::clicked, this, &CUpdateDlg::OnGetUpdates);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(moreInfo_, &QPushButton::clicked, this, &CUpdateDlg::OnMoreInfo);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(moreInfo_);
    buttons->addStretch();
    buttons->addWidget(getUpdates_);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header_);
    layout->addWidget(text_);
    layout->addLayout(buttons);
}

CUpdateDlg::~CUpdateDlg() = default;

void CUpdateDlg::Open(const QString &address) {
    // The opener gets the text trimmed and parsed just as the test did, so what is opened is what
    // was tested.
    if (IsWebAddress(address))
        opener_(QUrl(address.trimmed(), QUrl::StrictMode));
}

void CUpdateDlg::OnMoreInfo() {
    Open(reply_.moreinfourl);
}

void CUpdateDlg::OnGetUpdates() {
    // The dialog closes even when the address was refused, whereas the information button leaves
    // it open.
    Open(reply_.updateurl);
    accept();
}

void OnUpdateNotice(const UpdateReply &reply, QWidget *mainWindow) {
    if (reply.status == 0)
        return;
    // The dialog keeps its own copy of the reply, so a check that ends while exec() runs its event
    // loop cannot change what is shown.
    CUpdateDlg dialog(reply, mainWindow);
    dialog.exec();
}

void CheckForUpdatesCommand(CUpdateChecker &checker, AppContext &app) {
    // A true result needs no box, since the posted event brings the notice. False covers both a
    // reply with status 0 and no reply, which LastCheckGotReply() tells apart. A cancelled check
    // stays silent.
    if (!checker.Check(true) && !checker.LastCheckCancelled())
        app.StandardMessageBoxId(checker.LastCheckGotReply() ? kStrNoUpdatesFound : kStrCouldNotCheckUpdates,
                                 MB_OK);
}

} // namespace lacewyn
