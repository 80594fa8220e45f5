#include <lacewyn/dialogs/wizard_pages.h>

namespace lacewyn {

void EmbedPage(CTmHelpDlg &page, QWidget &frame) {
    page.setParent(frame.parentWidget(), Qt::Widget);
    page.SetNoBackground(true);
    // The wizard's frame is sized for its pages; the dialog's own minimum does not apply.
    page.setMinimumSize(0, 0);
    page.setGeometry(frame.geometry());
}

CStitchSizeDlg *MakeStitchSizePage(QWidget &frame) {
    auto *page = new CStitchSizeDlg(kStitchSizePageTemplate, frame.parentWidget());
    EmbedPage(*page, frame);
    return page;
}

CCanvasDlg *MakeCanvasPage(QWidget &frame) {
    auto *page = new CCanvasDlg(kCanvasPageTemplate, frame.parentWidget());
    EmbedPage(*page, frame);
    return page;
}

} // namespace lacewyn
