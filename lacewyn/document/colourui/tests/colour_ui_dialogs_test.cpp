/*
 * Runs the real nested dialogs through the Run methods and checks what each one returns to its
 * caller. A test queues an action with WhenShown and then calls a Run method, which blocks in the
 * dialog's modal loop until the queued action presses a button. That order matters: an action
 * queued after the call would come too late to close the dialog. Buttons are found by object name,
 * where "1" accepts and "2" cancels.
 */
#include "colourui_test_support.h"

#include <lacewyn/colourui/brand_manager_dlg.h>
#include <lacewyn/colourui/colour_ui_dialogs.h>
#include <lacewyn/colourui/one_symbol.h>
#include <lacewyn/colourui/symbols_dlg.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/document/model/stitch_params.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace lacewyn::test {
namespace {

// The real nested dialogs with the program's side effects left out.
class RealDialogs : public ColourUiDialogs {
public:
    int MessageBoxId(QWidget *, int, unsigned) override { return IDOK; }
    int MessageBoxText(QWidget *, const QString &, unsigned) override { return IDOK; }
    void Beep() override {}
    void SetStatusText(const QString &) override {}
    void PrintBrand(CLacewyn40Doc &, const QString &) override {}
    std::optional<CFlossColor> RunFlossProperties(QWidget *, const CFlossColor &,
                                                  const FlossArray &) override {
        return std::nullopt;
    }
    std::optional<QString> RunNamedFileChooser(QWidget *, int, const QString &, const QString &, int,
                                               const QString &) override {
        return std::nullopt;
    }
};

class ColourUiDialogsTest : public ColourUiTest {
protected:
    // Runs action on the modal dialog once it is up.
    template <class Dialog> void WhenShown(std::function<void(Dialog &)> action) {
        // A zero timer fires only once an event loop runs, here the modal dialog's own, so the
        // dialog is already the active modal widget. The action is captured by copy because
        // WhenShown has returned by then.
        QTimer::singleShot(0, [action] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
    }
    static void Press(QWidget &dialog, const char *id) { dialog.findChild<QPushButton *>(id)->click(); }

    RealDialogs real_;
};

TEST_F(ColourUiDialogsTest, BrandNameReturnsTheTypedName) {
    WhenShown<CBrandName>([](CBrandName &dialog) {
        EXPECT_EQ(dialog.Edit().text(), "New brand");
        dialog.Edit().setText("Silk");
        Press(dialog, "1");
    });
    EXPECT_EQ(real_.RunBrandName(nullptr, "New brand"), std::optional<QString>("Silk"));
    // Cancelling yields nullopt, not the proposed name "x".
    WhenShown<CBrandName>([](CBrandName &dialog) { Press(dialog, "2"); });
    EXPECT_EQ(real_.RunBrandName(nullptr, "x"), std::nullopt);
}

TEST_F(ColourUiDialogsTest, SymbolsMarksTheOtherFlossesAndAssigns) {
    FlossArray flosses = {Floss("a", 1, 0, 0, 0), Floss("b", 2, 0, 0, 0)};
    flosses[0].symbol = 5;
    flosses[1].symbol = 6;
    WhenShown<CSymbolsDlg>([](CSymbolsDlg &dialog) {
        // Floss 0 is being edited, so only symbol 6 of floss 1 is marked. Its own symbol 5 stays
        // unmarked.
        EXPECT_EQ(dialog.usedFlags[6], 1);
        EXPECT_EQ(dialog.usedFlags[5], 0);
        dialog.Grid().SetSelected(30);
        Press(dialog, "1");
    });
    EXPECT_TRUE(real_.RunSymbols(nullptr, flosses, 0));
    EXPECT_EQ(flosses[0].symbol, 30);
    // Index 7 lies past the two flosses. No action is queued, so the call must return without
    // opening a dialog that would wait for a button.
    EXPECT_FALSE(real_.RunSymbols(nullptr, flosses, 7));
}

TEST_F(ColourUiDialogsTest, SelectBrandColorReturnsTheChosenBrandFloss) {
    const QString path = context_.Folders().brand + "DMC.dat";
    // The brand goes to disk first because the dialog is given only its path, through params.
    CFlossBrand({Floss("Red", 321, 200, 0, 0), Floss("Blue", 820, 0, 0, 150)}, "DMC").Write(path);
    CStitchParams params(BrandSearch::Optional);
    params.brandPath = path;
    WhenShown<QDialog>([](QDialog &dialog) { Press(dialog, "1"); });
    const std::optional<CFlossColor> floss = real_.RunSelectBrandColor(nullptr, nullptr, &params);
    ASSERT_TRUE(floss);
    EXPECT_EQ(floss->name, "Red");
}

TEST_F(ColourUiDialogsTest, CustomThreadProposesFromTheExistingThreads) {
    // "Custom 1" is taken and the highest number is 4, so the proposal is "Custom 2" with number
    // 5.
    const FlossArray existing = {Floss("Custom 1", 4, 0, 0, 0)};
    WhenShown<QDialog>([](QDialog &dialog) { Press(dialog, "1"); });
    const std::optional<CFlossColor> thread = real_.RunCustomThread(nullptr, nullptr, existing);
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->name, "Custom 2");
    EXPECT_EQ(thread->number, 5);
}

} // namespace
} // namespace lacewyn::test
