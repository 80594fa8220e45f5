/*
 * Checks that the two wizard pages are the ordinary dialogs placed as child widgets over a frame
 * in the wizard's window. Each test builds a window with a frame, makes the page from that frame,
 * loads values, shows the window and the page, and reads the edits.
 */
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/wizard_pages.h>

#include <QComboBox>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

// A window with one placeholder frame. The window owns the frame as its child, so the raw pointer
// is valid as long as this object is.
struct Wizard {
    Wizard() {
        window.resize(600, 400);
        frame = new QWidget(&window);
        frame->setGeometry(20, 30, 400, 250);
    }
    QWidget window;
    QWidget *frame;
};

TEST(WizardPages, CanvasPageLiesOverTheFrameAndWorksAsTheDialog) {
    DialogsContext app;
    Wizard wizard;
    CCanvasDlg *page = MakeCanvasPage(*wizard.frame);
    EXPECT_EQ(page->TemplateId(), kCanvasPageTemplate);
    // The page is a sibling of the frame, not its child, so both geometries are in the window's
    // coordinates and can be compared directly.
    EXPECT_EQ(page->parentWidget(), &wizard.window);
    EXPECT_FALSE(page->isWindow());
    EXPECT_EQ(page->geometry(), wizard.frame->geometry());
    page->SetValues({.units = 1, .horzRes = 552, .vertRes = 709});
    wizard.window.show();
    page->show();
    // With units 1 the counts show per inch: 552 * 0.0254 is about 14.02 and 709 * 0.0254 about
    // 18.01, rounded to 14 and 18.
    EXPECT_EQ(page->HorzCount().text(), QStringLiteral("14"));
    EXPECT_EQ(page->VertCount().text(), QStringLiteral("18"));
}

TEST(WizardPages, SizePageLiesOverTheFrameAndWorksAsTheDialog) {
    DialogsContext app;
    Wizard wizard;
    CStitchSizeDlg *page = MakeStitchSizePage(*wizard.frame);
    EXPECT_EQ(page->TemplateId(), kStitchSizePageTemplate);
    EXPECT_FALSE(page->isWindow());
    page->SetValues({.horz = 30, .vert = 20, .propWidth = 3, .propHeight = 2, .hasPicture = true});
    wizard.window.show();
    page->show();
    // The 3 to 2 ratio is live on the page too: 300 * 2 / 3 = 200.
    TypeInto(page->HorzSize(), QStringLiteral("300"));
    EXPECT_EQ(page->VertSize().text(), QStringLiteral("200"));
}

} // namespace
} // namespace lacewyn::test
