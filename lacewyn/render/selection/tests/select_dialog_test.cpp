/*
 * Drives the selection dialog and the bar against a FakeSelectorHost, once for each look. Tests
 * click buttons and type into fields found by control id, then compare the host's record, the
 * visible options and the messages and status texts that the context collected.
 */
#include "fake_selector_host.h"

#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/render/selection/select_dialog.h>
#include <lacewyn/render/selection/select_dialog_bar.h>
#include <lacewyn/render/selection/select_panel.h>

#include <platform/testing/test_application.h>
#include <testing/test_appcontext.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>

namespace lacewyn::testing_support {
namespace {

// The test parameter is the look. The context gets only the few strings that the tests need.
class SelectDialogTest : public testing::TestWithParam<int> {
protected:
    SelectDialogTest()
        : context(GetParam(), {{33166, QStringLiteral("Select rectangle region")},
                               {33175, QStringLiteral("Remove current selection\nRemove current selection")},
                               {440, QStringLiteral("Select Region")}}) {
        platform::testing::EnsureApplication<QApplication>("selector-test");
    }

    template <typename T = QWidget> static T *Control(const QWidget &owner, int id) {
        for (T *child : owner.findChildren<T *>())
            if (ControlId(child) == id)
                return child;
        return nullptr;
    }
    // setText does not emit editingFinished, the signal on which the panel stores its fields, so
    // it is sent by hand.
    static void Type(const QWidget &owner, int id, const QString &text) {
        QLineEdit *edit = Control<QLineEdit>(owner, id);
        edit->setText(text);
        emit edit->editingFinished();
    }
    // click() sends the same signals as a real click and also works in a window that was never
    // shown.
    static void Click(const QWidget &owner, int id) { Control<QAbstractButton>(owner, id)->click(); }

    TestAppContext context;
    // Declared after context, which it needs at construction, and so destroyed before it.
    ScopedApp scope{context};
    FakeSelectorHost host;
};

TEST_P(SelectDialogTest, OpeningTurnsTheToolOn) {
    host.params.shape = kShapeLasso;
    CSelectDlg dialog(true, host);
    EXPECT_TRUE(host.toolOn);
    EXPECT_EQ(host.toolResets, 1);
    // The skinned look always starts with the rectangle.
    const int shape = GetParam() == kSkinnedLook ? kShapeRectangle : kShapeLasso;
    EXPECT_EQ(host.params.shape, shape);
    EXPECT_TRUE(
        Control<QAbstractButton>(dialog, shape == kShapeRectangle ? kIdRectangle : kIdLasso)->isChecked());
}

TEST_P(SelectDialogTest, ShapeButtonsGiveTheirIndexInTemplateOrder) {
    CSelectDlg dialog(true, host);
    const std::pair<int, int> buttons[] = {{kIdRectangle, 0}, {kIdEllipse, 1}, {kIdPolygon, 2},
                                           {kIdLasso, 3},     {kIdSimilar, 4}, {kIdMove, 5}};
    for (const auto &[id, shape] : buttons) {
        Click(dialog, id);
        EXPECT_EQ(host.params.shape, shape) << id;
    }
    // New comes last, so its 0 is seen as a change from the 2 that subtract left.
    for (const auto &[id, mode] : {std::pair{kIdAdd, 1}, std::pair{kIdSubtract, 2}, std::pair{kIdNew, 0}}) {
        Click(dialog, id);
        EXPECT_EQ(host.params.mode, mode) << id;
    }
}

TEST_P(SelectDialogTest, ToleranceOutOfRangeKeepsTheWholeRecord) {
    CSelectDlg dialog(true, host);
    Click(dialog, kIdSimilar);
    // isHidden tells whether a control was hidden itself, which works here although the dialog is
    // never shown; isVisible would be false throughout.
    EXPECT_FALSE(Control(dialog, kIdEditTolerance)->isHidden());
    Type(dialog, kIdEditTolerance, QStringLiteral("250"));
    EXPECT_EQ(host.params.tolerance, 250);
    EXPECT_TRUE(context.ShownMessages().empty());
    const CSelectParams before = host.params;
    // X is changed without editingFinished, so only the Store set off by the tolerance below reads
    // it. Since 300 is refused, the 55 must not reach the host either.
    Control<QLineEdit>(dialog, kIdEditX)->setText(QStringLiteral("55"));
    Type(dialog, kIdEditTolerance, QStringLiteral("300"));
    ASSERT_EQ(context.ShownMessages().size(), 1u);
    EXPECT_EQ(context.ShownMessages()[0].text, QStringLiteral("Please enter an integer between 0 and 255."));
    EXPECT_EQ(host.params, before);
}

TEST_P(SelectDialogTest, ChartShowsNoToleranceField) {
    CSelectDlg dialog(false, host);
    Click(dialog, kIdSimilar);
    EXPECT_TRUE(Control(dialog, kIdEditTolerance)->isHidden());
    EXPECT_TRUE(Control(dialog, kIdLabelTolerance)->isHidden());
    // Size belongs to the rectangle and the ellipse, so the similar shape hides it on the picture
    // as well.
    EXPECT_TRUE(Control(dialog, kIdSize)->isHidden());
}

TEST_P(SelectDialogTest, OptionsFollowTheShapeAndSize) {
    CSelectDlg dialog(true, host);
    Click(dialog, kIdRectangle);
    EXPECT_FALSE(Control(dialog, kIdSize)->isHidden());
    EXPECT_FALSE(Control(dialog, kIdSquare)->isHidden());
    EXPECT_TRUE(Control(dialog, kIdEditX)->isHidden());
    // Choosing a fixed size swaps the Square box for the X and Y fields.
    Click(dialog, kIdSize);
    EXPECT_EQ(host.params.fixedSize, 1);
    EXPECT_TRUE(Control(dialog, kIdSquare)->isHidden());
    EXPECT_FALSE(Control(dialog, kIdEditX)->isHidden());
    EXPECT_FALSE(Control(dialog, kIdSpinY)->isHidden());
    // fixedSize is still on here, so the test also shows that the shape alone is enough to hide X
    // and Y.
    Click(dialog, kIdLasso);
    for (const int id : {kIdSize, kIdSquare, kIdEditX, kIdEditY, kIdEditTolerance})
        EXPECT_TRUE(Control(dialog, id)->isHidden()) << id;
}

TEST_P(SelectDialogTest, DialogWritesWholeXAndY) {
    CSelectDlg dialog(true, host);
    // The cases cover a fraction, a leading zero, a value above 999, a negative number and text
    // that is no number.
    const std::pair<const char *, int> cases[] = {
        {"12.7", 12}, {"012", 12}, {"1e300", 999}, {"-4", 0}, {"x", 0}};
    for (const auto &[text, value] : cases) {
        Type(dialog, kIdEditX, QString::fromLatin1(text));
        EXPECT_EQ(host.params.x, value) << text;
        // The dialog also rewrites the field to match the stored value, which the bar does not do.
        EXPECT_EQ(Control<QLineEdit>(dialog, kIdEditX)->text(), QString::number(value));
    }
}

TEST_P(SelectDialogTest, RemoveKeepsShapeAndMode) {
    CSelectDlg dialog(true, host);
    Click(dialog, kIdEllipse);
    Click(dialog, kIdAdd);
    Click(dialog, kIdRemove);
    // The fake clears the command when it is applied, so the recorded copy is checked instead of
    // the record itself.
    EXPECT_EQ(host.appliedCommand, kCommandRemove);
    EXPECT_EQ(host.params.shape, kShapeEllipse);
    EXPECT_EQ(host.params.mode, kModeAdd);
}

TEST_P(SelectDialogTest, TooltipIsCutAtTheLineFeed) {
    CSelectDlg dialog(true, host);
    QWidget *remove = Control(dialog, kIdRemove);
    // The event is sent straight to the button, so the test need not wait for a hover. The loaded
    // string has the same words on both sides of its line feed, and just the first part may
    // appear.
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), remove->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(remove, &tip);
    ASSERT_FALSE(context.StatusTexts().isEmpty());
    EXPECT_EQ(context.StatusTexts().last(), QStringLiteral("Remove current selection"));
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Remove current selection"));
}

TEST_P(SelectDialogTest, ClosingSavesThePositionAndTurnsTheToolOff) {
    // With WA_DeleteOnClose Qt deletes the dialog after closing, so it must come from new and is
    // not touched after close().
    auto *dialog = new CSelectDlg(true, host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->move(123, 77);
    dialog->close();
    EXPECT_EQ(context.Options().selectorPosX, 123);
    EXPECT_EQ(context.Options().selectorPosY, 77);
    EXPECT_FALSE(host.toolOn);
}

TEST_P(SelectDialogTest, ClearToolLeavesNoShapeChosen) {
    CSelectDlg dialog(true, host);
    Click(dialog, kIdPolygon);
    dialog.ClearTool();
    // The buttons need checking besides the copy: an exclusive group refuses to release its last
    // button unless exclusivity is lifted for a moment, as WriteControls does.
    EXPECT_EQ(dialog.Panel().Copies().shape, kShapeNone);
    for (const int id : {kIdRectangle, kIdEllipse, kIdPolygon, kIdLasso, kIdSimilar, kIdMove})
        EXPECT_FALSE(Control<QAbstractButton>(dialog, id)->isChecked());
}

TEST_P(SelectDialogTest, LeavingThePictureHidesSimilarColours) {
    CSelectDlg dialog(true, host);
    Click(dialog, kIdSimilar);
    // The similar shape is in use when its button disappears, so the choice has to be dropped in
    // the panel's copy and in the host.
    dialog.SetPictureFlag(false);
    EXPECT_TRUE(Control(dialog, kIdSimilar)->isHidden());
    EXPECT_EQ(dialog.Panel().Copies().shape, kShapeNone);
    EXPECT_EQ(host.params.shape, kShapeNone);
    dialog.SetPictureFlag(true);
    EXPECT_FALSE(Control(dialog, kIdSimilar)->isHidden());
}

TEST_P(SelectDialogTest, BarIsSilentUntilInitialised) {
    CSelectDialogBar bar(host);
    const CSelectParams before = host.params;
    // Before InitControls the click may change the button, but nothing may reach the host.
    Click(bar, kIdEllipse);
    EXPECT_EQ(host.params, before);
    EXPECT_FALSE(host.toolOn);
    // Set by hand so that InitControls has something to switch off.
    host.toolOn = true;
    bar.InitControls();
    EXPECT_EQ(host.params.shape, kShapeNone);
    EXPECT_FALSE(host.toolOn);
    EXPECT_EQ(host.dialogClears, 1);
    Click(bar, kIdEllipse);
    EXPECT_EQ(host.params.shape, kShapeEllipse);
    EXPECT_TRUE(host.toolOn);
    // The bar stores X as typed, without making it whole.
    Click(bar, kIdSize);
    Type(bar, kIdEditX, QStringLiteral("12.7"));
    EXPECT_EQ(Control<QLineEdit>(bar, kIdEditX)->text(), QStringLiteral("12.7"));
}

TEST_P(SelectDialogTest, BarShowsToleranceOnlyOnThePicture) {
    CSelectDialogBar bar(host);
    bar.InitControls();
    Click(bar, kIdSimilar);
    // The bar has not been told of a picture yet, so it behaves as on the chart.
    EXPECT_TRUE(Control(bar, kIdEditTolerance)->isHidden());
    // SetPictureFlag refreshes the options itself, so the field appears without another click.
    bar.SetPictureFlag(true);
    EXPECT_FALSE(Control(bar, kIdEditTolerance)->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Looks, SelectDialogTest, testing::Values(kSkinnedLook, kStandardLook),
                         [](const testing::TestParamInfo<int> &info) {
                             // The returned word ends the test's name, so a failure shows which
                             // look it ran with.
                             return info.param == kSkinnedLook ? std::string("Skinned")
                                                               : std::string("Standard");
                         });

} // namespace
} // namespace lacewyn::testing_support
