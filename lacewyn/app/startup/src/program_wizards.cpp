/*
 * Turns the program's stand-alone dialogs into pages of the start wizard. PageDialog keeps a
 * dialog from closing itself, and EmbeddedPage() places it in the wizard's frame without its own
 * buttons. Each page class then carries values in through Load() or SetKind() and back out through
 * Read() or Kind(), which run the dialog's own OK handling. Whether a dialog has been shown yet
 * matters, as its controls are filled at show time.
 */
#include <lacewyn/startup/program_wizards.h>

#include <lacewyn/dialogs/canvas_dlg.h>
#include <lacewyn/dialogs/dialog_data.h>
#include <lacewyn/dialogs/stitch_dlg.h>
#include <lacewyn/dialogs/stitch_size_dlg.h>
#include <lacewyn/dialogs/wizard_pages.h>
#include <lacewyn/input/start_dialog.h>

#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace lacewyn {

namespace program_wizards_detail {

// The program's dialogs as pages: OK and Cancel (and Enter and Esc) end nothing; a page's own
// OK reports whether its values were taken.
template <class Dialog> class PageDialog : public Dialog {
public:
    explicit PageDialog(int templateId, QWidget *parent) : Dialog(templateId, parent) {}
    // The base done() is deliberately not called: it would hide the dialog, and the page would
    // vanish from the wizard.
    void done(int result) override { taken_ = result == QDialog::Accepted; }
    void reject() override {}
    // The dialog fills its controls at its first show; later loads write them.
    bool Shown() const { return shown_; }
    // Runs the dialog's OK and answers whether it took the values.
    bool Take() {
        // Cleared first, because a dialog that refuses its values returns from accept() without
        // reaching done(), and an earlier success must not show through.
        taken_ = false;
        Dialog::accept();
        return taken_;
    }

protected:
    void showEvent(QShowEvent *event) override {
        Dialog::showEvent(event);
        // Set after the base handler, so Shown() is true only once the controls have been filled.
        shown_ = true;
    }

private:
    bool taken_ = false;
    bool shown_ = false;
};

template <class Dialog> PageDialog<Dialog> *EmbeddedPage(int templateId, QWidget &frame) {
    auto *page = new PageDialog<Dialog>(templateId, frame.parentWidget());
    // Buttons are found by their exact label, so a template that words them differently needs a
    // change here.
    EmbedPage(*page, frame);
    // The wizard's own buttons move between pages; the dialog's OK and Cancel have no place there.
    for (QPushButton *button : page->template findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("OK") || button->text() == QStringLiteral("Cancel"))
            button->hide();
    return page;
}

class ProgramStitchSizePage : public StitchSizePage {
public:
    explicit ProgramStitchSizePage(QWidget &frame)
        : dialog_(EmbeddedPage<CStitchSizeDlg>(kStitchSizePageTemplate, frame)) {
        dialog_->setWindowTitle(QStringLiteral("Canvas Size"));
    }
    CTmHelpDlg &Dialog() override { return *dialog_; }

    void Load(const SizePageValues &v) override {
        // Before the first show, storing the values is enough, since the show fills the controls;
        // after it, the controls must be written here as well.
        dialog_->SetValues(v);
        if (!dialog_->Shown())
            return;
        WriteSpinQuietly(dialog_->HorzSize(), v.horz);
        WriteSpinQuietly(dialog_->VertSize(), v.vert);
        WriteSpinQuietly(dialog_->HorzMargin(), v.left);
        WriteSpinQuietly(dialog_->VertMargin(), v.top);
        // The proportions box needs both numbers: 640 and 0 clears and disables it. A known pair
        // only enables it and leaves the tick as it was.
        const bool pairKnown = v.propWidth != 0 && v.propHeight != 0;
        if (!pairKnown)
            dialog_->Proportions().SetCheck(0);
        dialog_->Proportions().setEnabled(pairKnown);
        // The margins can be edited only when there is a picture.
        dialog_->HorzMargin().setEnabled(v.hasPicture);
        dialog_->VertMargin().setEnabled(v.hasPicture);
    }

    // An empty result means the dialog refused its values, so the wizard has nothing to use from
    // this page.
    std::optional<SizePageValues> Read() override {
        if (!dialog_->Take())
            return std::nullopt;
        return dialog_->Values();
    }

private:
    // A plain pointer that this class never deletes.
    PageDialog<CStitchSizeDlg> *dialog_;
};

class ProgramCanvasPage : public CanvasPage {
public:
    explicit ProgramCanvasPage(QWidget &frame)
        : dialog_(EmbeddedPage<CCanvasDlg>(kCanvasPageTemplate, frame)) {
        dialog_->setWindowTitle(QStringLiteral("Canvas"));
    }
    CTmHelpDlg &Dialog() override { return *dialog_; }

    void Load(const CanvasPageValues &v) override { dialog_->SetValues(v); }
    CanvasPageValues Read() override {
        // The answer is ignored here: this page has no way to report a refusal, and the dialog's
        // current values are returned either way.
        dialog_->Take();
        return dialog_->Values();
    }

private:
    PageDialog<CCanvasDlg> *dialog_;
};

constexpr int kStitchKindPageTemplate = 368;

class ProgramStitchKindPage : public StitchKindPage {
public:
    explicit ProgramStitchKindPage(QWidget &frame)
        : dialog_(EmbeddedPage<CStitchDlg>(kStitchKindPageTemplate, frame)) {
        dialog_->setWindowTitle(QStringLiteral("Default Stitch"));
    }
    CTmHelpDlg &Dialog() override { return *dialog_; }
    // Each show fills the list from the kind.
    void SetKind(int kind) override { dialog_->chosen = kind; }
    // On a page never shown, OnOK() is skipped because the list is still unfilled, and the kind
    // last set comes back unchanged.
    int Kind() override {
        if (dialog_->Shown())
            dialog_->OnOK();
        return dialog_->chosen;
    }

private:
    PageDialog<CStitchDlg> *dialog_;
};

} // namespace program_wizards_detail

namespace pwd = program_wizards_detail;

// The caller owns the page object returned, and each call builds a new dialog in the given frame.
std::unique_ptr<StitchSizePage> ProgramWizardHost::MakeStitchSizePage(QWidget &frame) {
    return std::make_unique<pwd::ProgramStitchSizePage>(frame);
}

std::unique_ptr<CanvasPage> ProgramWizardHost::MakeCanvasPage(QWidget &frame) {
    return std::make_unique<pwd::ProgramCanvasPage>(frame);
}

std::unique_ptr<StitchKindPage> ProgramWizardHost::MakeStitchKindPage(QWidget &frame) {
    return std::make_unique<pwd::ProgramStitchKindPage>(frame);
}

// Only RunAgain asks the caller to start over; every other end of the dialog counts as finished.
StartWizardService::Outcome ProgramStartWizard::Run(CLacewyn40Doc &doc) {
    return RunStartDialog(doc, host_) == StartDialogEnd::RunAgain ? Outcome::CancelRunAgain
                                                                  : Outcome::Finished;
}

} // namespace lacewyn
