/*
 * Shows the program's icon, its version and two optional lines taken from build settings. The
 * constructor puts the version format, with its placeholders, into the label; OnInitDialog later
 * reads that text back, fills in the build's four numbers and loads the icon. Both steps run once
 * per dialog, guarded by initialised_.
 */
#include <lacewyn/dialogs/about_dlg.h>

#include <lacewyn/build_version.h>
#include <lacewyn/dialogs/dialog_data.h>

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>

namespace lacewyn {
namespace {

constexpr int kIconSize = 32;

// An empty build setting hides its line.
QLabel *SettingLine(const char *text, QWidget *parent) {
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setVisible(!label->text().isEmpty());
    return label;
}

} // namespace

std::array<int, 4> BuildVersionNumbers() {
    return {kBuildVersionMajor, kBuildVersionMinor, kBuildVersionPatch, kBuildVersionTweak};
}

QString AboutVersionText(const QString &format, const std::array<int, 4> &version) {
    QStringList numbers;
    for (const int number : version)
        numbers << QString::number(number);
    return FillPlaceholders(format, QStringLiteral("%d"), numbers);
}

CAboutDlg::CAboutDlg(QWidget *parent) : CTmHelpDlg(kAboutDlgTemplate, parent) {
    setWindowTitle(QStringLiteral("About"));
    icon_ = new QLabel(this);
    version_ = new QLabel(QStringLiteral("Lacewyn Version %d.%d.%d.%d"), this);
    notice_ = SettingLine(kAboutNotice, this);
    webAddress_ = SettingLine(kWebAddress, this);
    webAddress_->setAlignment(Qt::AlignCenter);
    ok_ = new CDlgButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &CAboutDlg::accept);

    auto *layout = new QGridLayout(this);
    // The icon spans the version and notice rows and stays at the top when a long notice makes
    // them taller.
    layout->addWidget(icon_, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(version_, 0, 1);
    layout->addWidget(ok_, 0, 2);
    layout->addWidget(notice_, 1, 1);
    layout->addWidget(webAddress_, 2, 0, 1, 3);
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    // After the first run the label holds finished text instead of the format, so a repeated call
    // leaves it alone.
    if (initialised_)
        return;
    initialised_ = true;
    icon_->setPixmap(QApplication::windowIcon().pixmap(kIconSize, kIconSize));
    // The version is the build's own; there is no version resource that could fail to read.
    version_->setText(AboutVersionText(version_->text(), BuildVersionNumbers()));
}

} // namespace lacewyn
