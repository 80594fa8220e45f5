/*
 * A minimal main window that shows the document title and status text, saves without a notice and
 * acts on no command but exit.
 */
#include <lacewyn/startup/plain_main_frame.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/startup/lacewyn40_app.h>

#include <QStatusBar>

namespace lacewyn {

PlainMainFrame::PlainMainFrame(CLacewyn40App &app, CLacewyn40Doc &doc) : app_(app), doc_(doc) {
    setMinimumSize(750, 600);
    statusBar();
}

void PlainMainFrame::UpdateInterface() {
    setWindowTitle(doc_.GetTitle() + QStringLiteral(" - ") + App().LoadString(kAppTitleStringId));
}

void PlainMainFrame::SetStatusText(const QString &text) {
    statusBar()->showMessage(text);
}

void PlainMainFrame::AutoSaveWithNotice() {
    doc_.AutoSave();
}

// An id other than kCmdExit is dropped silently, so callers get no sign of it.
void PlainMainFrame::SendCommand(int id) {
    if (id == CLacewyn40App::kCmdExit)
        app_.ExitCommand();
}

} // namespace lacewyn
