#include <lacewyn/dialogs/twain_opt_dlg.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogs/dialog_layout.h>

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace lacewyn {
namespace {

constexpr int kStrNoTwainDevice = 161;

} // namespace

CTwainOptDlg::CTwainOptDlg(QWidget *parent, int mode)
    : CTmHelpDlg(kTwainOptDlgTemplate, parent), mode_(mode), sources_([] { return std::vector<QString>(); }) {
    setWindowTitle(QStringLiteral("TWAIN Settings"));
    list_ = new QComboBox(this);
    std::tie(ok_, cancel_) = MakeOkCancel(*this);

    auto *scanner = new QLabel(QStringLiteral("&Scanner:"), this);
    scanner->setBuddy(list_);
    auto *fields = new QVBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("TWAIN driver:"), this));
    fields->addWidget(scanner);
    fields->addWidget(list_);
    fields->addStretch();
    PlaceBesideButtons(*this, fields, {ok_, cancel_});
    setMinimumSize(DialogUnits().Size(189, 82));
}

CTwainOptDlg::~CTwainOptDlg() = default;

bool CTwainOptDlg::LoadSources() {
    if (!loaded_) {
        loaded_ = true;
        for (const QString &name : sources_())
            list_->addItem(name);
    }
    return list_->count() > 0;
}

int CTwainOptDlg::exec() {
    // A dialog ended during its set-up would still be shown by exec(), so the check comes first.
    if (!LoadSources()) {
        App().KvMessageBoxId(kStrNoTwainDevice, MB_OK);
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return CTmHelpDlg::exec();
}

void CTwainOptDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    LoadSources();
    // An empty name would match the first source.
    const QString remembered = App().Options().twainScanner;
    list_->setCurrentIndex(remembered.isEmpty() ? -1 : list_->findText(remembered, Qt::MatchStartsWith));
    if (mode_ == kTwainModeScanner)
        list_->setFocus();
    else if (mode_ == kTwainModeCamera || mode_ == kTwainModeOther)
        list_->setEnabled(false);
}

void CTwainOptDlg::accept() {
    // Only the scanner has a list; the camera and other names are never shown, so they stay.
    if (list_->isEnabled() && list_->currentIndex() >= 0)
        App().Options().twainScanner = list_->currentText();
    CTmHelpDlg::accept();
}

} // namespace lacewyn
