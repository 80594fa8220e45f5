#include <lacewyn/startup/program_help.h>

#include <QApplication>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace lacewyn {
namespace {

constexpr char kContentsPage[] = "index.html";

} // namespace

ProgramHelp::ProgramHelp(const QString &programFolder) : folder_(programFolder + QStringLiteral("help/")) {}

ProgramHelp::~ProgramHelp() {
    delete window_;
}

bool ProgramHelp::Installed() const {
    return QFileInfo(folder_ + QLatin1String(kContentsPage)).isFile();
}

void ProgramHelp::Show(int helpId) {
    if (!Installed())
        return;
    QString page = folder_ + QStringLiteral("%1.html").arg(helpId);
    if (helpId == 0 || !QFileInfo(page).isFile())
        page = folder_ + QLatin1String(kContentsPage);
    // A modal dialog blocks every window but its own, so the page it asks for opens as one of
    // its windows, above it and usable while it runs.
    QWidget *owner = QApplication::activeModalWidget();
    if (window_ && window_->parentWidget() != owner)
        window_->setParent(owner, Qt::Window);
    if (!window_) {
        window_ = new QTextBrowser(owner);
        window_->setWindowFlag(Qt::Window);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setOpenLinks(true);
        window_->setSearchPaths({folder_});
        window_->resize(640, 480);
    }
    window_->setSource(QUrl::fromLocalFile(page));
    window_->setWindowTitle(window_->documentTitle());
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace lacewyn
