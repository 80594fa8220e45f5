/*
 * Covers the general options dialog, which edits a working state and writes it to the application
 * options on Apply or OK. Options are set before the dialog is built, because it reads them when
 * it opens. Two hooks tell the program to refresh its interface or its rulers, and the tests count
 * their calls to see when that happens. Cancel drops what was not applied, with one exception: an
 * option that the dialog forces back on.
 */
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/general_opt_dlg.h>

#include <QComboBox>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

// One counter per hook, so that a test can tell which refresh was asked for and how often.
struct HookCalls {
    int interface = 0;
    int rulers = 0;
};

// The order is interface first, rulers second. Both lambdas hold a reference to calls, so it must
// outlive the dialog; the tests declare it before the dialog for that reason.
GeneralOptionHooks Counting(HookCalls &calls) {
    return {[&calls] { ++calls.interface; }, [&calls] { ++calls.rulers; }};
}

void ChooseUnits(CGeneralOptDlg &dlg, int units) {
    dlg.RulerUnits().setCurrentIndex(units);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so it
    // is raised by hand.
    emit dlg.RulerUnits().activated(units);
}

TEST(GeneralOptDlg, OpensOnTheOptionsWithApplyDisabled) {
    DialogsContext app;
    // Digits and symbols are two views of this one option: zero means symbols on and digits off.
    app.Options().symbolsAsDigits = 0;
    app.Options().rulersUnits = 2;
    app.Options().autosave = 1;
    CGeneralOptDlg dlg;
    dlg.show();
    EXPECT_FALSE(dlg.Digits().GetCheck());
    EXPECT_TRUE(dlg.Symbols().GetCheck());
    EXPECT_EQ(dlg.RulerUnits().currentIndex(), 2);
    EXPECT_TRUE(dlg.AutoSave().GetCheck());
    EXPECT_FALSE(dlg.ApplyButton().isEnabled());
}

TEST(GeneralOptDlg, TurningOffBothMenuAndToolbarsBringsTheOtherBackAtOnce) {
    const struct { bool menuFirst; } cases[] = {{true}, {false}};
    for (const auto &c : cases) {
        DialogsContext app;
        HookCalls calls;
        CGeneralOptDlg dlg(nullptr, Counting(calls));
        dlg.show();
        // With menuFirst true the toolbars are turned off first and the menu second, so it is the
        // toolbars that come back. The other case swaps the two.
        CDlgCheckBtn &first = c.menuFirst ? dlg.GraphicToolbars() : dlg.Menu();
        CDlgCheckBtn &second = c.menuFirst ? dlg.Menu() : dlg.GraphicToolbars();
        first.click();
        EXPECT_FALSE(first.GetCheck());
        second.click();
        EXPECT_FALSE(second.GetCheck());
        EXPECT_TRUE(first.GetCheck());
        // The forced option takes effect at once and survives Cancel.
        dlg.reject();
        EXPECT_EQ(c.menuFirst ? app.Options().graph : app.Options().menu, 1);
        // The forced option is stored directly, without a run of the interface hook.
        EXPECT_EQ(calls.interface, 0);
    }
}

TEST(GeneralOptDlg, DigitsAndSymbolsAlwaysShowOppositeStates) {
    DialogsContext app;
    CGeneralOptDlg dlg;
    dlg.show();
    // Symbols is clicked twice in a row so that a button is also clicked in the state its partner
    // has just given it. Both must flip each time.
    for (CDlgCheckBtn *button : {&dlg.Digits(), &dlg.Symbols(), &dlg.Symbols(), &dlg.Digits()}) {
        button->click();
        EXPECT_NE(dlg.Digits().GetCheck(), dlg.Symbols().GetCheck());
    }
    EXPECT_TRUE(dlg.ApplyButton().isEnabled());
}

TEST(GeneralOptDlg, PreferredUnitsFollowOnlyCentimetresAndInches) {
    // Starting from inches (1), centimetres (0) change the preferred unit, while ruler unit 2
    // leaves it at 1.
    const struct {
        int units;
        int prefUnits;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const auto &c : cases) {
        DialogsContext app;
        app.Options().prefUnits = 1;
        app.Options().rulersUnits = 1;
        HookCalls calls;
        CGeneralOptDlg dlg(nullptr, Counting(calls));
        dlg.show();
        ChooseUnits(dlg, c.units);
        dlg.OnApply();
        EXPECT_EQ(app.Options().rulersUnits, c.units);
        EXPECT_EQ(app.Options().prefUnits, c.prefUnits);
        // The rulers hook runs when the unit differs from the old one, but the interface hook runs
        // on Apply in all three cases.
        EXPECT_EQ(calls.rulers, c.units != 1 ? 1 : 0);
        EXPECT_EQ(calls.interface, 1);
        EXPECT_FALSE(dlg.ApplyButton().isEnabled());
    }
}

TEST(GeneralOptDlg, ApplyThenCancelKeepsTheAppliedValues) {
    DialogsContext app;
    CGeneralOptDlg dlg;
    dlg.show();
    dlg.AutoSave().click();
    dlg.OnApply();
    // This change comes after Apply, so Cancel discards it and animation keeps its starting value
    // of 1.
    dlg.Animation().click();
    dlg.reject();
    EXPECT_EQ(app.Options().autosave, 1);
    EXPECT_EQ(app.Options().animation, 1);
}

TEST(GeneralOptDlg, OkAppliesOnlyWhileApplyIsEnabled) {
    // OK without a change closes the dialog and calls no hook. With a change it does the work of
    // Apply before closing.
    const struct {
        bool change;
        int interfaceCalls;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto &c : cases) {
        DialogsContext app;
        HookCalls calls;
        CGeneralOptDlg dlg(nullptr, Counting(calls));
        dlg.show();
        if (c.change)
            dlg.ShowRulers().click();
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(calls.interface, c.interfaceCalls);
        EXPECT_EQ(app.Options().rulersShow, c.change ? 0 : 1);
    }
}

} // namespace
} // namespace lacewyn::test
