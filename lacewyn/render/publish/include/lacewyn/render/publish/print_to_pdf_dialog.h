#pragma once
// "Publish to PDF" (template 445) and its command, "Publish to PD&F..." (kPublishPdf): which pages the
// PDF holds and how the chart pages are marked. Values go in and out through public members;
// controls carry their template ids as object names.
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/render/print/page_model.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace lacewyn {

class CLacewyn40Doc;

// The advanced print values ("Print info"), as the PRINT settings keep them.
struct PrintAdvancedValues {
    int originInfo = 0, positionMark = 0, pageNumber = 0, copyrights = 0, name = 0;
    QString copyrightsText, nameText;

    static PrintAdvancedValues FromSettings();
    void ToSettings() const;
};

class CPrintToPdfDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    // Chart size in stitches (0 without a chart); units 0 cm, 1 inches, else stitches.
    CPrintToPdfDlg(int chartWidth, int chartHeight, int units, QWidget *parent = nullptr);
    void OnInitDialog() override;
    void accept() override;

    bool includeSample = true;
    bool includeColourKey = true;
    int pagesIndex = -1; // pages per side - 1
    bool colourBlocks = true;
    unsigned markStep = 10;
    bool printNumbers = false, centralMark = false, grid = false;
    QString gridStepText;
    int chartWidth, chartHeight, units;
    PrintAdvancedValues advanced;
    // Where the estimate reads the printer; tests replace it.
    std::function<std::optional<print::DeviceCaps>()> printerCaps;

    QComboBox *PagesList() const { return pages_; }
    QLineEdit *MarkStepEdit() const { return markStep_; }
    void OnPagesChanged();
    void OnAdvanced();

private:
    QComboBox *pages_;
    QLabel *step_;
    QLineEdit *markStep_;
    QCheckBox *sample_, *key_, *blocks_, *numbers_, *central_, *grid_;
};

// The command: the dialog filled from the PRINT settings, written back on OK, then the export.
// runDialog runs the dialog modally and answers true after OK.
void OnPublishPdf(CLacewyn40Doc &doc, const std::function<bool(QDialog &)> &runDialog);

} // namespace lacewyn
