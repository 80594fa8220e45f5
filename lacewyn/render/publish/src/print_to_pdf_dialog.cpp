/*
 * Asks how a chart is to be published as PDF and passes the answer on. OnPublishPdf copies the
 * settings into a CPrintToPdfDlg, has it run, and after a confirmation copies the choices back and
 * starts the export. Inside the dialog a choice lives twice, in a member and in a widget:
 * OnInitDialog carries members to widgets and accept carries them back. A caller therefore fills
 * the members before OnInitDialog and reads them after accept.
 */
#include <lacewyn/render/publish/print_to_pdf_dialog.h>

#include <lacewyn/render/dialogs/print_dialog_math.h>
#include <lacewyn/render/dialogs/print_dialogs.h>
#include <lacewyn/render/dialogs/range_message.h>
#include <lacewyn/render/publish/publish_pdf.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lacewyn {

namespace {

// Bounds both the typed value in accept and the stored one in OnPublishPdf, so the dialog does not
// open with a step it would itself refuse.
constexpr int kMaxMarkStep = 500;

// The number becomes the object name, by which findChild reaches the control. Returning the
// widget's own type lets it be created, named and assigned in one expression.
template <typename Widget> Widget *WithId(int id, Widget *widget) {
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace

PrintAdvancedValues PrintAdvancedValues::FromSettings() {
    const AppOptions &o = App().Options();
    // Matched by position: the order here must stay that of the struct's members, as several
    // neighbours would convert to each other silently.
    return {o.printOriginalImgInfo, o.printPosMark, o.printPageNum, o.printCopyrights, o.printName,
            o.strPrintCopyrights,   o.strPrintName};
}

void PrintAdvancedValues::ToSettings() const {
    AppOptions &o = App().Options();
    o.printOriginalImgInfo = originInfo;
    o.printPosMark = positionMark;
    o.printPageNum = pageNumber;
    o.printCopyrights = copyrights;
    o.printName = name;
    o.strPrintCopyrights = copyrightsText;
    o.strPrintName = nameText;
}

CPrintToPdfDlg::CPrintToPdfDlg(int chartWidth, int chartHeight, int units, QWidget *parent)
    : CTmHelpDlg(445, parent), chartWidth(chartWidth), chartHeight(chartHeight), units(units),
      printerCaps(DefaultPrinterCaps) {
    setWindowTitle(QStringLiteral("Publish to PDF"));
    auto *layout = new QVBoxLayout(this);
    sample_ = WithId(1353, new QCheckBox(QStringLiteral("Include &sample"), this));
    key_ = WithId(1351, new QCheckBox(QStringLiteral("Include &symbol chart"), this));
    layout->addWidget(sample_);
    layout->addWidget(key_);
    layout->addWidget(new QLabel(QStringLiteral("Number of pages in stitch patern:"), this));
    pages_ = WithId(1000, new QComboBox(this));
    pages_->addItem(QStringLiteral("1 page"));
    // The entry at index i stands for i + 1 pages a side: index 2 reads "3x3 (9 pages)".
    // OnPublishPdf relies on this when it converts to and from printFit.
    for (int n = 2; n <= 10; ++n)
        pages_->addItem(QStringLiteral("%1x%1 (%2 pages)").arg(n).arg(n * n));
    layout->addWidget(pages_);
    step_ = WithId(1001, new QLabel(QStringLiteral("Grid step in printed pattern:"), this));
    layout->addWidget(step_);
    blocks_ = WithId(1350, new QCheckBox(QStringLiteral("Print &color blocks"), this));
    layout->addWidget(blocks_);
    auto *mark = new QHBoxLayout;
    auto *markLabel = new QLabel(QStringLiteral("&Mark each"), this);
    mark->addWidget(markLabel);
    markStep_ = WithId(1200, new QLineEdit(this));
    markLabel->setBuddy(markStep_);
    mark->addWidget(markStep_);
    mark->addWidget(new QLabel(QStringLiteral("row/column"), this));
    layout->addLayout(mark);
    numbers_ = WithId(1202, new QCheckBox(QStringLiteral("Print marked rows/columns &numbers"), this));
    central_ = WithId(1204, new QCheckBox(QStringLiteral("Mark central row/column"), this));
    grid_ = WithId(1205, new QCheckBox(QStringLiteral("Print grid"), this));
    for (QCheckBox *box : {numbers_, central_, grid_})
        layout->addWidget(box);
    auto *advancedButton = WithId(1297, new QPushButton(QStringLiteral("&Advanced..."), this));
    layout->addWidget(advancedButton);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    WithId(1, buttons->button(QDialogButtonBox::Ok));
    WithId(2, buttons->button(QDialogButtonBox::Cancel));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintToPdfDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrintToPdfDlg::reject);
    // activated comes only from the user's choice, not from setCurrentIndex, so OnInitDialog calls
    // OnPagesChanged itself.
    connect(pages_, &QComboBox::activated, this, &CPrintToPdfDlg::OnPagesChanged);
    connect(advancedButton, &QPushButton::clicked, this, &CPrintToPdfDlg::OnAdvanced);
}

void CPrintToPdfDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    sample_->setChecked(includeSample);
    key_->setChecked(includeColourKey);
    pages_->setCurrentIndex(pagesIndex);
    blocks_->setChecked(colourBlocks);
    markStep_->setText(QString::number(markStep));
    numbers_->setChecked(printNumbers);
    central_->setChecked(centralMark);
    grid_->setChecked(grid);
    // A text set beforehand is shown first, as the estimate below may leave it unchanged.
    if (!gridStepText.isEmpty())
        step_->setText(gridStepText);
    OnPagesChanged();
}

// Brings gridStepText and its label in line with the chosen pages. Without a chart both become
// empty; without a printer or an estimate both keep what they had.
void CPrintToPdfDlg::OnPagesChanged() {
    pagesIndex = pages_->currentIndex();
    if (chartWidth == 0 || chartHeight == 0) {
        gridStepText.clear();
        step_->setText(gridStepText);
        return;
    }
    // Calling an empty std::function would throw, so an unset printerCaps counts as having no
    // printer.
    const auto caps = printerCaps ? printerCaps() : std::nullopt;
    if (!caps)
        return; // no default printer: nothing changes
    // A combo box without a selection answers -1, which is estimated as the first entry. An
    // estimate may also be an empty text, which clears the label, unlike no estimate at all.
    if (const auto text =
            print::GridStepEstimate(*caps, chartWidth, chartHeight, std::max(0, pagesIndex), units)) {
        gridStepText = *text;
        step_->setText(gridStepText);
    }
}

void CPrintToPdfDlg::OnAdvanced() {
    CPrintAdvanceDlg dialog(this);
    // Read afresh, so the settings win over whatever the member held. After a cancel the member
    // keeps these values, and OnPublishPdf writes the same ones back.
    advanced = PrintAdvancedValues::FromSettings();
    dialog.originInfo = advanced.originInfo;
    dialog.positionMark = advanced.positionMark;
    dialog.pageNumber = advanced.pageNumber;
    dialog.copyrights = advanced.copyrights;
    dialog.name = advanced.name;
    dialog.copyrightsText = advanced.copyrightsText;
    dialog.nameText = advanced.nameText;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Confirmed values are kept at once, even when this dialog is cancelled afterwards.
    advanced = {dialog.originInfo, dialog.positionMark,   dialog.pageNumber, dialog.copyrights,
                dialog.name,       dialog.copyrightsText, dialog.nameText};
    advanced.ToSettings();
}

void CPrintToPdfDlg::accept() {
    // Checked before anything is copied: a refused step leaves the dialog open and every member as
    // it was.
    const auto step = CheckedInteger(markStep_, 1, kMaxMarkStep);
    if (!step)
        return;
    markStep = static_cast<unsigned>(*step);
    includeSample = sample_->isChecked();
    includeColourKey = key_->isChecked();
    pagesIndex = pages_->currentIndex();
    colourBlocks = blocks_->isChecked();
    printNumbers = numbers_->isChecked();
    centralMark = central_->isChecked();
    grid = grid_->isChecked();
    QDialog::accept();
}

// runDialog shows the dialog and answers whether it was confirmed; on false the values copied back
// below are left unwritten and nothing is exported.
void OnPublishPdf(CLacewyn40Doc &doc, const std::function<bool(QDialog &)> &runDialog) {
    AppOptions &o = App().Options();
    const int width = doc.StitchImage() ? doc.StitchImage()->GetW() : 0;
    const int height = doc.StitchImage() ? doc.StitchImage()->GetH() : 0;
    CPrintToPdfDlg dialog(width, height, o.prefUnits);
    // printFit counts pages a side from 1, the list from 0: 3 selects index 2, and 0 or less
    // selects the first entry.
    dialog.pagesIndex = std::max(1, o.printFit) - 1;
    dialog.markStep = static_cast<unsigned>(std::clamp(o.printMarkEach, 1, kMaxMarkStep));
    dialog.printNumbers = o.printMarksDigits;
    dialog.centralMark = o.printCentral;
    dialog.grid = o.printGrid;
    dialog.advanced = PrintAdvancedValues::FromSettings();
    if (!runDialog(dialog))
        return;
    // The settings must be written before PublishPdf, because the page walk takes the number of
    // pages a side from printFit and not from an argument.
    o.printFit = dialog.pagesIndex + 1;
    o.printMarkEach = static_cast<int>(dialog.markStep);
    o.printMarksDigits = dialog.printNumbers;
    o.printCentral = dialog.centralMark;
    o.printGrid = dialog.grid;
    dialog.advanced.ToSettings();
    // These three choices travel only as arguments; they are not stored in the settings, so the
    // next dialog starts from its defaults again.
    publish::PublishPdf(doc, dialog.colourBlocks, dialog.includeSample, dialog.includeColourKey);
}

} // namespace lacewyn
