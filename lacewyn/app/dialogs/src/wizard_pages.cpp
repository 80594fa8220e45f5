#include <lacewyn/dialogs/wizard_pages.h>

namespace lacewyn {

void EmbedPage(CTmHelpDlg &page, QWidget &frame) {
    page.setParent(frame.parentWidget(), Qt::Widget);
    page.SetNoBackground(true);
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
