/*
 * Collects print settings in five dialogs that share one cycle: the caller sets public members,
 * OnInitDialog copies them into the controls, and accept copies the controls back before closing.
 * Some members, such as pagesIndex, onePage and the picture sizes, already change while the user
 * works, so a caller should use them only after the dialog was accepted. CNumPagesDlg opens
 * CPrintAdvanceDlg for its extra fields; the other dialogs stand alone.
 */
#pragma once
// The print option dialogs: "How to print" (132), "Print info" (426), "Print range" (307),
// "Print brand" (427) and "Print to file" (214). Values go in and out through public members;
// controls carry their template ids as object names ("1000", "1203", ...).
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/render/print/page_model.h>

#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lacewyn {

// The default printer's capabilities; nullopt without a printer.
std::optional<print::DeviceCaps> DefaultPrinterCaps();

class CPrintAdvanceDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CPrintAdvanceDlg(QWidget *parent = nullptr);
    void OnInitDialog() override;
    void accept() override;

    // The int flags are read as zero or nonzero and come back from accept as 0 or 1.
    int originInfo = 0, positionMark = 0, pageNumber = 0, copyrights = 0, name = 0;
    QString copyrightsText, nameText;

private:
    QCheckBox *origin_, *position_, *page_, *copyrights_, *name_;
    QLineEdit *copyrightsEdit_, *nameEdit_;
};

class CNumPagesDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    CNumPagesDlg(int chartWidth, int chartHeight, int units, int fabricDown, int fabricAcross,
                 QWidget *parent = nullptr);
    void OnInitDialog() override;
    void accept() override;

    // Zero-based row of the page list, so the pages per side are pagesIndex + 1: index 2 means
    // 3x3. It is -1 when no row is selected, which also happens when an actual-size print needs
    // more than 10 pages per side.
    int pagesIndex = -1;
    unsigned markStep = 10;
    bool printNumbers = false, actualSize = false, centralMark = false, grid = false;
    QString gridStepText;
    int chartWidth, chartHeight, units, fabricDown, fabricAcross;
    int originInfo = 0, positionMark = 0, pageNumber = 0, copyrights = 0, name = 0;
    QString copyrightsText, nameText;
    // Where the estimates read the printer; tests replace it.
    std::function<std::optional<print::DeviceCaps>()> printerCaps = DefaultPrinterCaps;

    QComboBox *PagesList() const { return pages_; }
    QLineEdit *MarkStepEdit() const { return markStep_; }
    QCheckBox *ActualSizeBox() const { return actual_; }
    void OnPagesChanged();
    void OnActualSize();
    void OnAdvanced();

private:
    bool ReadControls();
    QComboBox *pages_;
    QLabel *step_;
    QLineEdit *markStep_;
    QCheckBox *numbers_, *actual_, *central_, *grid_;
};

class CPrintRangeDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    CPrintRangeDlg(int rowLimit, int columnLimit, QWidget *parent = nullptr);
    void OnInitDialog() override;
    void accept() override;

    int column = 1, row = 1;
    bool onePage = false;
    // Upper bounds for row and column, both counted from 1; their product is the page total on the
    // button for all pages.
    int rowLimit, columnLimit;

    QPushButton *AllButton() const { return all_; }
    QPushButton *OneButton() const { return one_; }
    QLineEdit *RowEdit() const { return rowEdit_; }
    QLineEdit *ColumnEdit() const { return columnEdit_; }

private:
    void ShowPosition();
    QPushButton *all_, *one_;
    QLineEdit *rowEdit_, *columnEdit_;
    // The row and column labels and edits, shown only while onePage is set.
    QList<QWidget *> position_;
};

class CPrintBrandDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CPrintBrandDlg(QWidget *parent = nullptr);
    void OnInitDialog() override;
    void accept() override;

    int selection = -1;
    // Runs parallel to the rows of the list, so a list index is also an index into paths.
    QStringList paths;
    QString chosenPath;
    QComboBox *BrandList() const { return list_; }

private:
    QComboBox *list_;
};

class CPrintToFile : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CPrintToFile(QWidget *parent = nullptr);
    void OnInitDialog() override;
    void accept() override;

    // Both sizes are held in pixels whatever unit is on display; units affects only how the texts
    // are written and read.
    int horizontalSize = 800, verticalSize = 600, resolution = 300;
    int chartWidth = 100, chartHeight = 100;
    // Nonzero keyMode derives both sizes from resolution and keyRows, leaving the chart size and
    // the proportions unused.
    int keyMode = 0, keyRows = 0;
    int correctProportions = 1;
    int units = 0;

    QLineEdit *HorizontalEdit() const { return horizontal_; }
    QLineEdit *VerticalEdit() const { return vertical_; }
    QComboBox *ResolutionBox() const { return resolution_; }
    QCheckBox *ProportionsBox() const { return proportions_; }
    // The index is a FileUnits value from 0 to 2 and is not range checked.
    QPushButton *UnitButton(int unit) const { return unitButtons_[unit]; }
    void OnUnit(int unit);

private:
    enum class Focus { None, Horizontal, Vertical };
    void OnSizeEdited(Focus focus);
    void OnResolutionText(const QString &text);
    void ApplyKeyOrProportions(Focus focus);
    void ShowSizes();
    QLineEdit *horizontal_, *vertical_;
    QCheckBox *proportions_;
    QPushButton *unitButtons_[3];
    QComboBox *resolution_;
};

} // namespace lacewyn
