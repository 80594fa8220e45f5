/*
 * Checks the canvas dialog, which takes its values through SetValues and hands them back through
 * Values after OK. Counts are stored in a finer unit than they are shown in, so several tests
 * check that only a typed count is converted back. Combo choices are made in two steps,
 * setCurrentIndex and then an explicit activated signal, because Qt emits that signal only for a
 * user's choice.
 */
#include "dialogs_test_support.h"

#include <lacewyn/colourui/picture_combos.h>
#include <lacewyn/dialogs/canvas_dlg.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <lacewyn/dialogs/dialog_data.h>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

// Opens the dialog on values without a modal loop.
void Open(CCanvasDlg &dlg, const CanvasValues &values) {
    // Values go in before show, so the dialog already has them when it first appears.
    dlg.SetValues(values);
    dlg.show();
}

// The numbers fit a count stored per metre and cut to a whole number for display: 552 is 5.52 per
// centimetre, shown as 5, and 14.02 per inch, shown as 14.
TEST(CanvasDlg, ShowsCountsInTheChosenUnits) {
    DialogsContext app;
    const struct {
        int units;
        int shown;
        const char *label;
    } cases[] = {{0, 5, "stitches per centimeter"}, {1, 14, "stitches per inch"}};
    for (const auto &c : cases) {
        CCanvasDlg dlg;
        Open(dlg, {.units = c.units, .horzRes = 552, .vertRes = 552});
        EXPECT_EQ(dlg.HorzCount().text().toInt(), c.shown);
        EXPECT_EQ(dlg.VertCount().text().toInt(), c.shown);
        EXPECT_EQ(dlg.HorzLabel().text(), QString::fromLatin1(c.label));
        EXPECT_EQ(dlg.VertLabel().text(), QString::fromLatin1(c.label));
        // Equal counts open with the square tick set.
        EXPECT_TRUE(dlg.SquareStitch().GetCheck());
    }
}

// The custom colour takes precedence over the fixed items: white opens on the custom item while
// the custom colour is white too, and on item 0 once the profile holds another colour. A colour
// that matches nothing falls back to the cream item. The profile number keeps red in its lowest
// byte, so 0x123456 means red 0x56, green 0x34 and blue 0x12.
TEST(CanvasDlg, OpensOnTheMatchingColourItem) {
    const struct {
        QColor canvas;
        int customRef; // 0 leaves the profile empty, so the custom colour is white
        int item;
    } cases[] = {{QColor(255, 255, 255), 0, kCustomCanvasColor},
                 {QColor(255, 255, 255), 0x123456, 0},
                 {QColor(1, 105, 55), 0, 8},
                 {QColor(1, 2, 3), 0, kCreamCanvasColor},
                 {QColor(0x56, 0x34, 0x12), 0x123456, kCustomCanvasColor}};
    for (const auto &c : cases) {
        // Each case gets its own context, so a colour written to the profile by one case does not
        // decide the next.
        DialogsContext app;
        if (c.customRef != 0)
            app.Settings().WriteProfileInt(QStringLiteral("CANVAS"), QStringLiteral("COLOR"), c.customRef);
        CCanvasDlg dlg;
        Open(dlg, {.color = c.canvas});
        EXPECT_EQ(dlg.ColorList().currentIndex(), c.item) << c.canvas.name().toStdString();
    }
}

TEST(CanvasDlg, SquareStitchCopiesTheUsersCountOneWay) {
    DialogsContext app;
    CCanvasDlg dlg;
    Open(dlg, {.units = 1, .horzRes = 552, .vertRes = 552});
    // The spies watch the line edits inside the spin boxes, and so count text changes whether
    // typed or copied.
    QSignalSpy horzEdits(&SpinEdit(dlg.HorzCount()), &QLineEdit::textChanged);
    QSignalSpy vertEdits(&SpinEdit(dlg.VertCount()), &QLineEdit::textChanged);

    TypeInto(dlg.HorzCount(), QStringLiteral("18"));
    EXPECT_EQ(dlg.VertCount().text(), QStringLiteral("18"));
    // The program's copy into the vertical count reaches neither field's handlers.
    EXPECT_EQ(horzEdits.count(), 1);
    EXPECT_EQ(vertEdits.count(), 0);

    // Typing in the vertical field copies the other way, so either field can lead.
    TypeInto(dlg.VertCount(), QStringLiteral("16"));
    EXPECT_EQ(dlg.HorzCount().text(), QStringLiteral("16"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // 16 per inch is 629.92 per metre, stored as 630.
    EXPECT_EQ(dlg.Values().horzRes, 630);
    EXPECT_EQ(dlg.Values().vertRes, 630);
}

// Unequal stored counts open with the square tick off, and then a typed count stays in its own
// field.
TEST(CanvasDlg, WithoutSquareStitchCountsAreIndependent) {
    DialogsContext app;
    CCanvasDlg dlg;
    Open(dlg, {.units = 1, .horzRes = 552, .vertRes = 709});
    EXPECT_FALSE(dlg.SquareStitch().GetCheck());
    TypeInto(dlg.HorzCount(), QStringLiteral("11"));
    EXPECT_EQ(dlg.VertCount().text(), QStringLiteral("18"));
    dlg.accept();
    // 11 per inch is 433.07 per metre and is rounded up. A stored 433 would be 10.998 per inch and
    // show as 10 the next time, while 434 shows as 11.
    EXPECT_EQ(dlg.Values().horzRes, 434);
    // The vertical count was not typed, so it comes back as it went in.
    EXPECT_EQ(dlg.Values().vertRes, 709);
}

TEST(CanvasDlg, UnitsSwitchChangesOnlyLabelsAndShownNumbers) {
    DialogsContext app;
    CCanvasDlg dlg;
    Open(dlg, {.units = 1, .horzRes = 552, .vertRes = 552});
    dlg.UnitsList().setCurrentIndex(0);
    emit dlg.UnitsList().activated(0);
    EXPECT_EQ(dlg.HorzCount().text(), QStringLiteral("5"));
    EXPECT_EQ(dlg.HorzLabel().text(), QStringLiteral("stitches per centimeter"));
    dlg.accept();
    // Nothing was typed, so the stored counts keep their precision.
    EXPECT_EQ(dlg.Values().horzRes, 552);
    EXPECT_EQ(dlg.Values().vertRes, 552);
}

// The range is checked on OK. The refused 0 leads to one message, and the stored 552 stays as it
// was.
TEST(CanvasDlg, OutOfRangeCountKeepsTheDialogOpen) {
    DialogsContext app;
    CCanvasDlg dlg;
    Open(dlg, {.units = 1, .horzRes = 552, .vertRes = 552});
    TypeInto(dlg.VertCount(), QStringLiteral("0"));
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(app.ShownMessages().size(), 1u);
    EXPECT_EQ(app.ShownMessages()[0].text, QStringLiteral("Please enter an integer between 1 and 200."));
    EXPECT_EQ(dlg.Values().vertRes, 552);
}

TEST(CanvasDlg, CustomColourIsPickedAndWrittenEvenAfterCancel) {
    DialogsContext app;
    {
        // The inner scope destroys the dialog before the profile is read, so the check holds
        // whichever step of closing does the writing.
        CCanvasDlg dlg;
        dlg.SetColorPicker([](QColor initial, QWidget *) -> std::optional<QColor> {
            // The profile is still empty, so the picker starts from white.
            EXPECT_EQ(initial, QColor(255, 255, 255));
            return QColor(0x12, 0x34, 0x56);
        });
        Open(dlg, {.color = QColor(255, 240, 204)});
        dlg.ColorList().setCurrentIndex(kCustomCanvasColor);
        emit dlg.ColorList().activated(kCustomCanvasColor);
        EXPECT_EQ(dlg.CustomColor(), QColor(0x12, 0x34, 0x56));
        // The same byte order as in the profile: red 0x12 is the lowest byte of 0x563412.
        EXPECT_EQ(dlg.ColorList().GetColorValue(kCustomCanvasColor), 0x563412);
        dlg.reject();
    }
    EXPECT_EQ(app.Settings().GetProfileInt(QStringLiteral("CANVAS"), QStringLiteral("COLOR"), 0), 0x563412);
}

TEST(CanvasDlg, OkHandsBackKindAndColour) {
    DialogsContext app;
    CCanvasDlg dlg;
    Open(dlg, {.kind = 2, .color = QColor(255, 240, 204)});
    EXPECT_EQ(dlg.KindList().currentIndex(), 2);
    dlg.KindList().setCurrentIndex(5);
    dlg.ColorList().setCurrentIndex(10);
    emit dlg.ColorList().activated(10);
    // Kind 5 was only selected, with no activated signal, so OK must read it from the list itself.
    dlg.accept();
    EXPECT_EQ(dlg.Values().kind, 5);
    EXPECT_EQ(dlg.Values().color, QColor(49, 74, 116));
}

// The lists are the kit's owner-drawn combos: the kinds show their pictures tinted with the
// chosen canvas colour, 32 pixels high, and the colours their swatches.
TEST(CanvasDlg, KindsAreTintedWithTheChosenColour) {
    DialogsContext app;
    CCanvasDlg dlg;
    Open(dlg, {.color = QColor(216, 236, 255)});
    CCanvasCmb &kinds = dlg.KindList();
    EXPECT_EQ(kinds.ItemHeight(), 32);
    EXPECT_EQ(QColor(kinds.TintRed(), kinds.TintGreen(), kinds.TintBlue()), QColor(216, 236, 255));
    dlg.ColorList().setCurrentIndex(8);
    emit dlg.ColorList().activated(8);
    EXPECT_EQ(QColor(kinds.TintRed(), kinds.TintGreen(), kinds.TintBlue()), QColor(1, 105, 55));
    EXPECT_TRUE(kinds.ItemPicture(0).has_value());
    // Item 2 is the colour the dialog opened on: 0xFFECD8 holds blue 255, green 236 and red 216.
    EXPECT_EQ(dlg.ColorList().GetColorValue(2), 0xFFECD8);
}

} // namespace
} // namespace lacewyn::test
