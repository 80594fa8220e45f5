/*
 * Edits the general options and writes them to the application's options on Apply or OK, apart
 * from one case in KeepOneOn. Each control's click handler ends up in Changed, which enables
 * Apply, and accept reads that enabled state as the sign of unsaved changes. The menu and toolbar
 * boxes are kept from both being off, and the two chart boxes act as opposites. After storing,
 * OnApply calls the hooks so that the rest of the program can redraw.
 */
#include <lacewyn/dialogs/general_opt_dlg.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogs/dialog_layout.h>
#include <lacewyn/dialogs/fabric_count.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lacewyn {

// Either hook may be left empty; OnApply tests each one before the call.
CGeneralOptDlg::CGeneralOptDlg(QWidget *parent, GeneralOptionHooks hooks)
    : CTmHelpDlg(kGeneralOptDlgTemplate, parent), hooks_(std::move(hooks)) {
    setWindowTitle(QStringLiteral("General options"));
    animation_ = new CDlgCheckBtn(QStringLiteral("&Animation"), this);
    menu_ = new CDlgCheckBtn(QStringLiteral("&Menu"), this);
    graph_ = new CDlgCheckBtn(QStringLiteral("&Graphic Toolbars"), this);
    showRulers_ = new CDlgCheckBtn(QStringLiteral("Show &Rulers"), this);
    autosave_ = new CDlgCheckBtn(QStringLiteral("Auto &save"), this);
    digits_ = new CDlgCheckBtn(QStringLiteral("Digits"), this);
    symbols_ = new CDlgCheckBtn(QStringLiteral("Symbols"), this);
    units_ = new QComboBox(this);
    units_->addItems(
        {QStringLiteral("Centimeters"), QStringLiteral("Inches"), QStringLiteral("Stitches/Pixels")});
    apply_ = new CDlgButton(QStringLiteral("Apply"), this);
    std::tie(ok_, cancel_) = MakeOkCancel(*this);

    auto *interfaceGroup = new QGroupBox(QStringLiteral("Interface"), this);
    auto *interfaceLayout = new QVBoxLayout(interfaceGroup);
    for (CDlgCheckBtn *button : {animation_, menu_, graph_})
        interfaceLayout->addWidget(button);
    auto *rulersGroup = new QGroupBox(QStringLiteral("Rulers"), this);
    auto *rulersLayout = new QGridLayout(rulersGroup);
    auto *unitsLabel = new QLabel(QStringLiteral("Ruler &Units:"), rulersGroup);
    unitsLabel->setBuddy(units_);
    rulersLayout->addWidget(showRulers_, 0, 0, 1, 2);
    rulersLayout->addWidget(unitsLabel, 1, 0);
    rulersLayout->addWidget(units_, 1, 1);
    auto *display = new QHBoxLayout;
    display->addWidget(new QLabel(QStringLiteral("Display chart as:"), this));
    display->addWidget(digits_);
    display->addWidget(symbols_);
    auto *options = new QVBoxLayout;
    options->addWidget(interfaceGroup);
    options->addWidget(rulersGroup);
    options->addWidget(autosave_);
    options->addLayout(display);
    PlaceBesideButtons(*this, options, {ok_, cancel_, apply_});
    setMinimumSize(DialogUnits().Size(185, 138));

    // The other four boxes are not in this loop because their own handlers call Changed.
    for (CDlgCheckBtn *button : {animation_, showRulers_, autosave_})
        connect(button, &QAbstractButton::clicked, this, &CGeneralOptDlg::Changed);
    // QComboBox::activated is sent for a choice by the user only, so filling the combo from code
    // does not count as a change.
    connect(units_, &QComboBox::activated, this, &CGeneralOptDlg::Changed);
    // Each of the two handlers passes the opposite box and its option, the ones to switch on when
    // this click has left both off.
    connect(menu_, &QAbstractButton::clicked, this, [this] { KeepOneOn(*graph_, App().Options().graph); });
    connect(graph_, &QAbstractButton::clicked, this, [this] { KeepOneOn(*menu_, App().Options().menu); });
    connect(digits_, &QAbstractButton::clicked, this, [this] { ShowDigits(digits_->GetCheck()); });
    // A click has already flipped the box when the handler runs. Clearing Symbols therefore gives
    // GetCheck() 0 and ShowDigits(true), so one of the pair is ticked again.
    connect(symbols_, &QAbstractButton::clicked, this, [this] { ShowDigits(!symbols_->GetCheck()); });
    connect(apply_, &QPushButton::clicked, this, &CGeneralOptDlg::OnApply);
}

CGeneralOptDlg::~CGeneralOptDlg() = default;

void CGeneralOptDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    const AppOptions &options = App().Options();
    autosave_->SetCheck(options.autosave);
    animation_->SetCheck(options.animation);
    menu_->SetCheck(options.menu);
    graph_->SetCheck(options.graph);
    showRulers_->SetCheck(options.rulersShow);
    {
        const QSignalBlocker block(units_);
        // The stored unit is the row number, and OnApply stores currentIndex back. The order of
        // the items added in the constructor is thus part of the option's meaning.
        units_->setCurrentIndex(options.rulersUnits);
    }
    ShowDigits(options.symbolsAsDigits != 0);
    // Must come last: ShowDigits calls Changed, which would leave Apply enabled in a dialog nobody
    // has touched.
    apply_->setEnabled(false);
}

void CGeneralOptDlg::Changed() {
    apply_->setEnabled(true);
}

// The option is a reference into the live application options, not a copy. With the toolbars off,
// clearing Menu ticks the toolbars again and sets options.graph to 1.
void CGeneralOptDlg::KeepOneOn(CDlgCheckBtn &other, int &option) {
    Changed();
    if (menu_->GetCheck() || graph_->GetCheck())
        return;
    other.SetCheck(1);
    // Takes effect at once, and stays even when the dialog is cancelled.
    option = 1;
}

void CGeneralOptDlg::ShowDigits(bool digits) {
    digits_->SetCheck(digits);
    symbols_->SetCheck(!digits);
    Changed();
}

// The three interface options are stored before updateInterface runs, so the hook finds the new
// values. The autosave and chart options follow after it.
void CGeneralOptDlg::OnApply() {
    AppOptions &options = App().Options();
    options.animation = animation_->GetCheck();
    options.graph = graph_->GetCheck();
    options.menu = menu_->GetCheck();
    if (hooks_.updateInterface)
        hooks_.updateInterface();
    options.autosave = autosave_->GetCheck();
    options.symbolsAsDigits = digits_->GetCheck();
    const int units = units_->currentIndex();
    const int show = showRulers_->GetCheck();
    // The ruler hook runs only when the unit or the visibility differs from the stored value, and
    // both are stored before the call.
    if (units != options.rulersUnits || show != options.rulersShow) {
        options.rulersUnits = units;
        options.rulersShow = show;
        if (hooks_.updateRulers)
            hooks_.updateRulers();
    }
    // Stitches are no physical unit, so the preferred one stays.
    if (units == kUnitsCentimeters || units == kUnitsInches)
        options.prefUnits = units;
    apply_->setEnabled(false);
}

// Apply is disabled again after OnApply, so pressing OK straight after Apply does not store or
// call the hooks a second time.
void CGeneralOptDlg::accept() {
    if (apply_->isEnabled())
        OnApply();
    CTmHelpDlg::accept();
}

} // namespace lacewyn
