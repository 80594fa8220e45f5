#pragma once
// What printing asks of the windows around it: the view's rulers, the frame's bars, modal
// dialogs and pop-up menus, the printer of a job, the preview window and the picture output.
// The program implements it over its frame and view; tests fake it.
#include <functional>

class QDialog;
class QImage;
class QMenu;
class QPrinter;

namespace lacewyn {

class PrintSite {
public:
    virtual ~PrintSite() = default;
    // The view's rulers follow RULERS/SHOW again.
    virtual void UpdateRulers() = 0;
    // The frame's bars; disabled while a preview is shown.
    virtual void EnableBars(bool enable) = 0;
    // The view becomes the frame's active view again after a job.
    virtual void ActivateView() = 0;
    // Runs the dialog modally; true after OK.
    virtual bool RunDialog(QDialog &dialog) = 0;
    // Opens the menu at the cursor; the item chosen runs its command.
    virtual void ShowPopup(QMenu &menu) = 0;
    // Asks for a file name and format and writes the picture; false when cancelled or failed.
    virtual bool WriteImageFile(const QImage &image) = 0;
    // The printer of a job: the default printer without asking, or the one the print dialog
    // chose when there is none. Null when the user cancelled.
    virtual QPrinter *JobPrinter() = 0;
    // Shows the preview window until it closes; paint draws the whole job on the preview's
    // printer. True when the window closed through its print button: the job is then printed
    // as the print command prints it.
    virtual bool RunPreview(const std::function<void(QPrinter &)> &paint) = 0;
};

} // namespace lacewyn
