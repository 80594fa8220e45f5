/*
 * Two small choice dialogs, one for the kind of interface and one for the colour mode of the
 * graphic interface. Both follow the same path: a member holds the starting value, the dialog
 * shows it when it opens, and accept writes the new value back, so cancelling leaves the member
 * alone. ChooseInterfaceLook wraps the first dialog and returns its result.
 */
#include <lacewyn/dialogs/interface_dlg.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogs/dialog_layout.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lacewyn {
namespace {

// The text is read as Latin-1, so it must not hold UTF-8 sequences. The parent owns the label.
QLabel *WrappedText(const char *text, QWidget *parent) {
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

CInterfaceDlg::CInterfaceDlg(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Interface"));
    graphical_ = new QRadioButton(QStringLiteral("&Graphical interface"), this);
    standard_ = new QRadioButton(QStringLiteral("&Standard Windows interface"), this);
    // The group makes the two buttons exclusive, so accept needs to test only one of them.
    auto *group = new QButtonGroup(this);
    group->addButton(graphical_, kSkinnedLook);
    group->addButton(standard_, kStandardLook);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CInterfaceDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CInterfaceDlg::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(WrappedText("Please select what type of interface do you prefer", this));
    layout->addWidget(graphical_);
    layout->addWidget(
        WrappedText("Interface with graphic toolbars and guided Start to Finish workflow.", this));
    layout->addWidget(standard_);
    layout->addWidget(
        WrappedText("Standard Windows interface with standard toolbars. Choose this option if you "
                    "are familiar with common Windows applications.",
                    this));
    layout->addWidget(
        WrappedText("Note: You can switch interface type later using Interface-Standard Windows "
                    "command from Options menu.",
                    this));
    layout->addWidget(buttons);
}

CInterfaceDlg::~CInterfaceDlg() = default;

// The button is ticked here and not in the constructor, so a choice set after construction still
// counts. Any value other than kStandardLook ticks the graphical button.
void CInterfaceDlg::showEvent(QShowEvent *event) {
    (choice == kStandardLook ? standard_ : graphical_)->setChecked(true);
    QDialog::showEvent(event);
}

// The choice is stored before QDialog::accept ends exec, after which ChooseInterfaceLook reads it.
void CInterfaceDlg::accept() {
    choice = standard_->isChecked() ? kStandardLook : kSkinnedLook;
    QDialog::accept();
}

// An empty result means the user cancelled, which keeps it apart from both looks.
std::optional<int> ChooseInterfaceLook(QWidget *parent) {
    CInterfaceDlg dlg(parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.choice;
}

CGraphicMode::CGraphicMode(QWidget *parent) : CTmHelpDlg(kGraphicModeTemplate, parent) {
    setWindowTitle(QStringLiteral("Graphic interface mode"));
    list_ = new QComboBox(this);
    // The row number is the mode itself, 0 for Warm and 1 for Cold, so the order of these items
    // must stay as it is.
    list_->addItems({QStringLiteral("Warm"), QStringLiteral("Cold")});
    std::tie(ok_, cancel_) = MakeOkCancel(*this);
    auto *body = new QVBoxLayout;
    body->addWidget(list_);
    body->addStretch();
    PlaceBesideButtons(*this, body, {ok_, cancel_});
}

CGraphicMode::~CGraphicMode() = default;

void CGraphicMode::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    list_->setCurrentIndex(mode);
}

void CGraphicMode::accept() {
    mode = list_->currentIndex();
    CTmHelpDlg::accept();
}

} // namespace lacewyn
