// "How to print", "Print info", "Print range" and "Print brand".
#include <lacewyn/render/dialogs/print_dialogs.h>

#include <lacewyn/render/dialogs/print_dialog_math.h>
#include <lacewyn/render/print/device_caps.h>
#include <lacewyn/render/print/print_job.h>

#include <lacewyn/render/dialogs/range_message.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/model/floss_brand.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lacewyn {

namespace {

constexpr int IDS_ALL_PAGES = 12;

// Returns the same pointer with its own type, so a control can be created, named and stored in one
// expression.
template <typename Widget> Widget *Named(Widget *widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// Builds the button row with OK named "1" and Cancel named "2". Because QDialog::accept is
// virtual, the connection reaches the accept override of the dialog passed in, which is where the
// controls are read and checked. An empty okText keeps the standard caption.
QDialogButtonBox *OkCancel(QDialog *dialog, const QString &okText = {}) {
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    Named(buttons->button(QDialogButtonBox::Ok), 1);
    Named(buttons->button(QDialogButtonBox::Cancel), 2);
    if (!okText.isEmpty())
        buttons->button(QDialogButtonBox::Ok)->setText(okText);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// Builds a temporary high-resolution printer just to measure it. The null check comes first so
// that a system without a default printer yields nullopt, which CNumPagesDlg takes as "keep the
// current step text".
std::optional<print::DeviceCaps> DefaultPrinterCaps() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return std::nullopt;
    QPrinter printer(info, QPrinter::HighResolution);
    return print::DeviceCapsOf(printer);
}

CPrintAdvanceDlg::CPrintAdvanceDlg(QWidget *parent) : CTmHelpDlg(426, parent) {
    setWindowTitle(QStringLiteral("Print info"));
    auto *layout = new QFormLayout(this);
    name_ = Named(new QCheckBox(QStringLiteral("Name"), this), 1298);
    nameEdit_ = Named(new QLineEdit(this), 1299);
    copyrights_ = Named(new QCheckBox(QStringLiteral("Copyrights"), this), 1300);
    copyrightsEdit_ = Named(new QLineEdit(this), 1301);
    origin_ = Named(new QCheckBox(QStringLiteral("&Original image info"), this), 1302);
    page_ = Named(new QCheckBox(QStringLiteral("Page &number"), this), 1303);
    position_ = Named(new QCheckBox(QStringLiteral("Page &position mark"), this), 1304);
    layout->addRow(name_, nameEdit_);
    layout->addRow(copyrights_, copyrightsEdit_);
    layout->addRow(origin_);
    layout->addRow(page_);
    layout->addRow(position_);
    layout->addRow(OkCancel(this));
}

void CPrintAdvanceDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    name_->setChecked(name);
    nameEdit_->setText(nameText);
    copyrights_->setChecked(copyrights);
    copyrightsEdit_->setText(copyrightsText);
    origin_->setChecked(originInfo);
    page_->setChecked(pageNumber);
    position_->setChecked(positionMark);
}

// Copies every control back without checks, since any text or check state is acceptable here.
// Nothing is stored beyond the members; OnAdvanced moves them into the options.
void CPrintAdvanceDlg::accept() {
    name = name_->isChecked();
    nameText = nameEdit_->text();
    copyrights = copyrights_->isChecked();
    copyrightsText = copyrightsEdit_->text();
    originInfo = origin_->isChecked();
    pageNumber = page_->isChecked();
    positionMark = position_->isChecked();
    QDialog::accept();
}

// The parameters have the same names as the members, so inside this body the plain names mean the
// parameters. The controls stay unfilled until OnInitDialog, which lets the caller set the
// remaining members after construction.
CNumPagesDlg::CNumPagesDlg(int chartWidth, int chartHeight, int units, int fabricDown, int fabricAcross,
                           QWidget *parent)
    : CTmHelpDlg(132, parent), chartWidth(chartWidth), chartHeight(chartHeight), units(units),
      fabricDown(fabricDown), fabricAcross(fabricAcross) {
    setWindowTitle(QStringLiteral("How to print"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Number of pages:"), this));
    pages_ = Named(new QComboBox(this), 1000);
    pages_->addItem(QStringLiteral("1 page"));
    // Row n - 1 holds n pages per side, matching pagesIndex: row 2 reads "3x3 (9 pages)". The last
    // row is 10x10, which is why OnActualSize treats more than 10 as having no row.
    for (int n = 2; n <= 10; ++n)
        pages_->addItem(QStringLiteral("%1x%1 (%2 pages)").arg(n).arg(n * n));
    layout->addWidget(pages_);
    step_ = Named(new QLabel(this), 1001);
    layout->addWidget(step_);
    auto *mark = new QHBoxLayout;
    auto *markLabel = new QLabel(QStringLiteral("&Mark each"), this);
    mark->addWidget(markLabel);
    markStep_ = Named(new QLineEdit(this), 1200);
    markLabel->setBuddy(markStep_);
    mark->addWidget(markStep_);
    mark->addWidget(new QLabel(QStringLiteral("row/column"), this));
    layout->addLayout(mark);
    numbers_ = Named(new QCheckBox(QStringLiteral("Print marked rows/columns &numbers"), this), 1202);
    actual_ = Named(new QCheckBox(QStringLiteral("Print &actual size"), this), 1203);
    central_ = Named(new QCheckBox(QStringLiteral("Mark central row/column"), this), 1204);
    grid_ = Named(new QCheckBox(QStringLiteral("Print grid"), this), 1205);
    for (QCheckBox *box : {numbers_, actual_, central_, grid_})
        layout->addWidget(box);
    auto *advanced = Named(new QPushButton(QStringLiteral("&Advanced..."), this), 1297);
    auto *printer = Named(new QPushButton(QStringLiteral("&Printer..."), this), 1210);
    layout->addWidget(advanced);
    layout->addWidget(printer);
    layout->addWidget(OkCancel(this));
    // activated and clicked fire for user actions only. OnActualSize can therefore set the list's
    // row, and OnInitDialog the check box, without setting off these handlers.
    connect(pages_, &QComboBox::activated, this, &CNumPagesDlg::OnPagesChanged);
    connect(actual_, &QCheckBox::clicked, this, &CNumPagesDlg::OnActualSize);
    connect(advanced, &QPushButton::clicked, this, &CNumPagesDlg::OnAdvanced);
    // Works on the shared printer directly, so a page setup confirmed here stays in force even if
    // this dialog is cancelled afterwards.
    connect(printer, &QPushButton::clicked, this, [this] {
        QPageSetupDialog setup(&print::SharedPrinter(), this);
        setup.exec();
    });
}

void CNumPagesDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    pages_->setCurrentIndex(pagesIndex);
    markStep_->setText(QString::number(markStep));
    numbers_->setChecked(printNumbers);
    actual_->setChecked(actualSize);
    central_->setChecked(centralMark);
    grid_->setChecked(grid);
    step_->setText(gridStepText);
    pages_->setEnabled(!actualSize);
    // Exactly one of the two handlers computes the first step text. Both read the controls, so the
    // page row and the check box have to be set before this point.
    if (actualSize)
        OnActualSize();
    else
        OnPagesChanged();
}

// Checks the only field that can be wrong before writing any member, so a failed check leaves all
// of them as they were. CheckedInteger has then already shown its message, and the caller just
// keeps the dialog open.
bool CNumPagesDlg::ReadControls() {
    const auto step = CheckedInteger(markStep_, 1, 500);
    if (!step)
        return false;
    markStep = static_cast<unsigned>(*step);
    // Read again because the row may have been set by OnActualSize, which does not update
    // pagesIndex; it can be -1 here.
    pagesIndex = pages_->currentIndex();
    printNumbers = numbers_->isChecked();
    actualSize = actual_->isChecked();
    centralMark = central_->isChecked();
    grid = grid_->isChecked();
    return true;
}

// Recomputes the grid step for the selected number of pages. A chart without cells clears the
// text, while a missing printer leaves both the text and its label unchanged.
void CNumPagesDlg::OnPagesChanged() {
    if (chartWidth == 0 || chartHeight == 0) {
        gridStepText.clear();
        step_->setText(gridStepText);
        return;
    }
    pagesIndex = pages_->currentIndex();
    const auto caps = printerCaps();
    if (!caps)
        return;
    // Units other than 0 and 1 give nullopt and keep the old text, whereas an empty string
    // replaces it. The lower bound of 0 covers a list with no selected row, which is then
    // estimated as one page.
    if (const auto text =
            print::GridStepEstimate(*caps, chartWidth, chartHeight, std::max(0, pagesIndex), units))
        gridStepText = *text;
    step_->setText(gridStepText);
}

// Switches between a page count chosen by the user and one derived from the fabric. While the box
// is ticked the list is disabled and only displays the result; unticking enables it again and
// estimates from whatever row it then shows.
void CNumPagesDlg::OnActualSize() {
    actualSize = actual_->isChecked();
    if (!actualSize) {
        pages_->setEnabled(true);
        OnPagesChanged();
        return;
    }
    pages_->setEnabled(false);
    if (chartWidth == 0 || chartHeight == 0)
        return;
    const auto caps = printerCaps();
    if (!caps)
        return;
    const int n = print::ActualSizePagesForDialog(*caps, chartWidth, chartHeight, fabricAcross, fabricDown);
    // Four pages per side select row 3. Twelve exceed the list, so -1 clears the selection instead
    // of showing a wrong count.
    pages_->setCurrentIndex(n <= 10 ? n - 1 : -1);
    if (const auto text = print::ActualSizeStepText(fabricAcross, units))
        gridStepText = *text;
    step_->setText(gridStepText);
}

// Starts from the application options, not from this dialog's members, so reopening it shows what
// was last confirmed.
void CNumPagesDlg::OnAdvanced() {
    AppOptions &o = App().Options();
    CPrintAdvanceDlg advanced(this);
    advanced.originInfo = o.printOriginalImgInfo;
    advanced.positionMark = o.printPosMark;
    advanced.pageNumber = o.printPageNum;
    advanced.copyrights = o.printCopyrights;
    advanced.name = o.printName;
    advanced.copyrightsText = o.strPrintCopyrights;
    advanced.nameText = o.strPrintName;
    if (advanced.exec() != QDialog::Accepted)
        return;
    // Each value goes to both places. The options take effect at once, whether or not the outer
    // dialog is accepted; the members must match them, because OnPrintSetup writes the members
    // back after OK and would otherwise restore the old values.
    o.printOriginalImgInfo = originInfo = advanced.originInfo;
    o.printPosMark = positionMark = advanced.positionMark;
    o.printPageNum = pageNumber = advanced.pageNumber;
    o.printCopyrights = copyrights = advanced.copyrights;
    o.printName = name = advanced.name;
    o.strPrintCopyrights = copyrightsText = advanced.copyrightsText;
    o.strPrintName = nameText = advanced.nameText;
}

// Closes only when the mark step is valid; otherwise the dialog stays open for a correction.
void CNumPagesDlg::accept() {
    if (ReadControls())
        QDialog::accept();
}

CPrintRangeDlg::CPrintRangeDlg(int rowLimit, int columnLimit, QWidget *parent)
    : CTmHelpDlg(307, parent), rowLimit(rowLimit), columnLimit(columnLimit) {
    setWindowTitle(QStringLiteral("Print range"));
    auto *layout = new QVBoxLayout(this);
    // The caption is a placeholder that OnInitDialog replaces with the real page total.
    all_ = Named(new QPushButton(QStringLiteral("XXX pages"), this), 1221);
    one_ = Named(new QPushButton(QStringLiteral("One page"), this), 1222);
    // Like radio buttons: clicking the chosen one keeps it chosen.
    for (QPushButton *button : {all_, one_}) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
        layout->addWidget(button);
    }
    auto *form = new QFormLayout;
    auto *rowLabel = Named(new QLabel(QStringLiteral("&Row:"), this), 1224);
    rowEdit_ = Named(new QLineEdit(this), 1223);
    auto *columnLabel = Named(new QLabel(QStringLiteral("&Column:"), this), 1227);
    columnEdit_ = Named(new QLineEdit(this), 1228);
    form->addRow(rowLabel, rowEdit_);
    form->addRow(columnLabel, columnEdit_);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
    position_ = {rowLabel, rowEdit_, columnLabel, columnEdit_};
    // Both handlers derive onePage from the clicked button and set the other to its opposite, so
    // exactly one is checked and the position fields follow the choice.
    connect(all_, &QPushButton::clicked, this, [this] {
        onePage = !all_->isChecked();
        one_->setChecked(onePage);
        ShowPosition();
    });
    connect(one_, &QPushButton::clicked, this, [this] {
        onePage = one_->isChecked();
        all_->setChecked(!onePage);
        ShowPosition();
    });
}

void CPrintRangeDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    one_->setChecked(onePage);
    all_->setChecked(!onePage);
    rowEdit_->setText(QString::number(row));
    columnEdit_->setText(QString::number(column));
    // The loaded string is a printf format that takes one int: limits of 3 rows and 4 columns put
    // 12 in the caption.
    all_->setText(
        QString::asprintf(App().LoadString(IDS_ALL_PAGES).toUtf8().constData(), rowLimit * columnLimit));
    ShowPosition();
}

void CPrintRangeDlg::ShowPosition() {
    for (QWidget *widget : position_)
        widget->setVisible(onePage);
}

// Printing all pages skips the checks, since the hidden row and column are not used. For one page
// both numbers must pass before either member changes, so a valid row with a bad column leaves the
// old pair intact.
void CPrintRangeDlg::accept() {
    if (onePage) {
        // A part outside the chart would print nothing useful: both are checked.
        const auto r = CheckedInteger(rowEdit_, 1, std::max(1, rowLimit));
        if (!r)
            return;
        const auto c = CheckedInteger(columnEdit_, 1, std::max(1, columnLimit));
        if (!c)
            return;
        row = *r;
        column = *c;
    }
    QDialog::accept();
}

CPrintBrandDlg::CPrintBrandDlg(QWidget *parent) : CTmHelpDlg(427, parent) {
    setWindowTitle(QStringLiteral("Print brand"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select brand to print:"), this));
    list_ = Named(new QComboBox(this), 1306);
    layout->addWidget(list_);
    layout->addWidget(OkCancel(this, QStringLiteral("Print")));
}

// Rebuilds the list from the *.dat files in the brand folder. Both the list and paths are cleared
// first, so running it again does not duplicate entries.
void CPrintBrandDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    list_->clear();
    paths.clear();
    const QDir folder(App().Folders().brand);
    // Sorted by name, so the order does not depend on the file system.
    for (const QString &file : folder.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(file);
        try {
            // Reading the file happens in this constructor. If it throws, neither the name nor the
            // path is added, which keeps list rows and paths aligned.
            const CFlossBrand brand(path);
            list_->addItem(brand.Name());
            paths << path;
        } catch (const std::exception &) {
            // An unreadable brand file is left out of the list.
        }
    }
    // The first brand is preselected; an empty folder leaves -1.
    selection = paths.isEmpty() ? -1 : 0;
    list_->setCurrentIndex(selection);
}

void CPrintBrandDlg::accept() {
    selection = list_->currentIndex();
    // The bounds check covers an empty list, where the row is -1. The dialog still closes as
    // accepted, and the empty path tells the caller there is nothing to print.
    chosenPath = selection >= 0 && selection < paths.size() ? paths[selection] : QString();
    QDialog::accept();
}

} // namespace lacewyn
