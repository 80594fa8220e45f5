#pragma once
// The program's print site: the pattern view's rulers, the main frame's bars, modal dialogs on
// the main window, the shared printer with its preview window, and the program's picture output.
#include <lacewyn/commands/print/print_site.h>

#include <QPointer>

class QAction;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace lacewyn {

class CLacewyn40View;
class ViewFrame;

// True when printing needs the print dialog: no printer is installed and no file was chosen.
bool NeedsPrintDialog(const QPrinter &printer);
// The print button of the preview window; null if the window has none.
QAction *PreviewPrintAction(QPrintPreviewDialog &preview);

class ProgramPrintSite : public PrintSite {
public:
    ProgramPrintSite(CLacewyn40View *view, ViewFrame &frame, QWidget &window);

    void UpdateRulers() override;
    void EnableBars(bool enable) override;
    void ActivateView() override;
    bool RunDialog(QDialog &dialog) override;
    void ShowPopup(QMenu &menu) override;
    bool WriteImageFile(const QImage &image) override;
    QPrinter *JobPrinter() override;
    bool RunPreview(const std::function<void(QPrinter &)> &paint) override;

private:
    QPointer<CLacewyn40View> view_;
    ViewFrame &frame_;
    QWidget &window_;
};

} // namespace lacewyn
