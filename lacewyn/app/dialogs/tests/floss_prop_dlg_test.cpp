/*
 * Drives the dialog that edits one floss: its name, catalogue number and colour. The dialog gets a
 * floss and the list of its brand's flosses, and the tests read the outcome from its public floss
 * member. Colour reaches that member as soon as it is picked, whereas name and number are checked
 * in accept first. The screen reader and the colour dialog are replaced by callbacks, so no test
 * depends on real pixels or a modal window.
 */
#include "dialogs_test_support.h"

#include <lacewyn/dialogkit/colour_controls.h>
#include <lacewyn/dialogs/floss_prop_dlg.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace lacewyn::test {
namespace {

// The starting floss. Tests rely on its colour (200, 40, 60) and its name to tell an untouched
// value from a changed one.
CFlossColor Floss() {
    CFlossColor floss;
    floss.brandName = QStringLiteral("Acme");
    floss.name = QStringLiteral("Rose");
    floss.number = 321;
    floss.red = 200;
    floss.green = 40;
    floss.blue = 60;
    return floss;
}

TEST(FlossPropDlg, ShowsTheFlossAndTheBrandsNumbers) {
    DialogsContext app;
    // Two copies of the same floss, of which the second gets another number. The expected list
    // {321, 5} shows that the brand's order is kept and not sorted.
    FlossArray brand(2, Floss());
    brand[1].number = 5;
    CFlossPropDlg dlg(Floss(), brand);
    dlg.show();
    EXPECT_EQ(dlg.NameEdit().text(), QStringLiteral("Rose"));
    EXPECT_EQ(dlg.NumberEdit().text(), QStringLiteral("321"));
    EXPECT_EQ(dlg.ColorButton().color, RGB(200, 40, 60));
    EXPECT_EQ(dlg.BrandNumbers(), (std::vector<int>{321, 5}));
}

TEST(FlossPropDlg, LabelsWithAMnemonicLeadToTheirEdits) {
    DialogsContext app;
    FlossArray brand(1, Floss());
    CFlossPropDlg dlg(Floss(), brand);
    const QList<QLabel *> labels = dlg.findChildren<QLabel *>();
    for (const auto &[text, edit] : {std::pair{QStringLiteral("&Name of floss:"), &dlg.NameEdit()},
                                     std::pair{QStringLiteral("&Catalog number:"), &dlg.NumberEdit()}}) {
        // The label is found by its raw text, so the ampersand that marks the mnemonic is part of
        // the match. The shortcut moves the focus to the label's buddy.
        const auto label = std::ranges::find(labels, text, &QLabel::text);
        ASSERT_NE(label, labels.end()) << text.toStdString();
        EXPECT_EQ((*label)->buddy(), edit) << text.toStdString();
    }
}

TEST(FlossPropDlg, ScreenPickerTakesEveryPixelReadAndIgnoresAFailedRead) {
    // Black is among the cases because a colour value of zero must count as a real pixel. A failed
    // read, given as nullopt, leaves the starting colour in place.
    const struct {
        std::optional<QColor> pixel;
        COLORREF expected;
    } cases[] = {
        {QColor(0, 0, 0), RGB(0, 0, 0)}, {QColor(1, 2, 3), RGB(1, 2, 3)}, {std::nullopt, RGB(200, 40, 60)}};
    for (const auto &c : cases) {
        DialogsContext app;
        CFlossPropDlg dlg(Floss(), {});
        QPoint readAt;
        // Stands in for reading the screen and notes the position, which proves that the point
        // given to FinishPicking is passed on unchanged.
        dlg.SetPixelReader([&](QPoint global) {
            readAt = global;
            return c.pixel;
        });
        dlg.show();
        dlg.StartPicking();
        EXPECT_TRUE(dlg.Picking());
        dlg.FinishPicking(QPoint(17, 23));
        EXPECT_FALSE(dlg.Picking());
        EXPECT_EQ(readAt, QPoint(17, 23));
        // The floss and the button are checked separately, since both have to follow the pick.
        EXPECT_EQ(dlg.floss.Color(), c.expected);
        EXPECT_EQ(dlg.ColorButton().color, c.expected);
    }
}

TEST(FlossPropDlg, ColourDialogResultIsTakenBlackIncluded) {
    DialogsContext app;
    CFlossPropDlg dlg(Floss(), {});
    // The colour dialog must open on the floss's present colour. Black as the answer has the value
    // zero and must not be mistaken for a cancelled dialog.
    dlg.SetColorPicker([](QColor initial, QWidget *) -> std::optional<QColor> {
        EXPECT_EQ(initial, QColor(200, 40, 60));
        return QColor(0, 0, 0);
    });
    dlg.show();
    // The signal is raised directly, in place of a mouse press on the button.
    emit dlg.ColorButton().pressedColor();
    EXPECT_EQ(dlg.floss.Color(), RGB(0, 0, 0));
}

TEST(FlossPropDlg, OkRefusesAnEmptyNumberAndANameThatBreaksTheBrandFile) {
    // An empty name is allowed but an empty number is not. The comma and the line break are tested
    // apart because either one is enough for a refusal.
    const struct {
        const char *name;
        const char *number;
        const char *message; // null: accepted
    } cases[] = {{"Rose", "", "Please enter an integer."},
                 {"Rose, pale", "12", "A floss name cannot hold a comma or a line break."},
                 {"Rose\npale", "12", "A floss name cannot hold a comma or a line break."},
                 {"", "12", nullptr},
                 {"Pale rose", "4077", nullptr}};
    for (const auto &c : cases) {
        DialogsContext app;
        CFlossPropDlg dlg(Floss(), {});
        dlg.show();
        // setText sends no key events, so a comma gets past the filter on typing and reaches the
        // check in accept.
        dlg.NameEdit().setText(QString::fromLatin1(c.name));
        dlg.NumberEdit().setText(QString::fromLatin1(c.number));
        dlg.accept();
        if (c.message) {
            EXPECT_TRUE(dlg.isVisible());
            ASSERT_EQ(app.ShownMessages().size(), 1u);
            EXPECT_EQ(app.ShownMessages()[0].text, QString::fromLatin1(c.message));
            // A refusal must leave the floss untouched, even where just one of the two fields was
            // bad.
            EXPECT_EQ(dlg.floss.name, QStringLiteral("Rose"));
        } else {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(dlg.floss.name, QString::fromLatin1(c.name));
            EXPECT_EQ(dlg.floss.number, QString::fromLatin1(c.number).toInt());
            // The brand has no edit here, so it has to come through accept unchanged.
            EXPECT_EQ(dlg.floss.brandName, QStringLiteral("Acme"));
        }
    }
}

TEST(FlossPropDlg, NameEditRefusesTypedCommas) {
    DialogsContext app;
    CFlossPropDlg dlg(Floss(), {});
    dlg.show();
    dlg.NameEdit().clear();
    // Real key events are needed here: the comma is dropped while typing and the letters around it
    // are kept.
    QTest::keyClicks(&dlg.NameEdit(), QStringLiteral("a,b"));
    EXPECT_EQ(dlg.NameEdit().text(), QStringLiteral("ab"));
}

} // namespace
} // namespace lacewyn::test
