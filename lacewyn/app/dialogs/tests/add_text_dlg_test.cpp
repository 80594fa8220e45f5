/*
 * Drives the "Add text" dialog through its controls and checks what reaches the document. Typing
 * text builds a preview layer at index 1, above the chart's own layer 0, and the tests read angle,
 * colour and start index from the layer. Modal pickers are replaced by lambdas that return a fixed
 * choice at once.
 */
#include "add_text_fixture.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

// Ten flosses give the indices 0 to 9. The stored 40 is therefore shown as 9, and a typed 57
// reaches the layer as 9, while 3 passes unchanged.
TEST_F(AddTextDlgTest, StartIndexIsLimitedByTheFlossCount) {
    CLayer *layer = AddTextLayer(QStringLiteral("Ab"));
    layer->startIndex = 40;
    auto dlg = Open(layer);
    EXPECT_EQ(dlg->StartIndex().maximum(), 9);
    EXPECT_EQ(dlg->StartIndex().text(), QStringLiteral("9"));
    TypeInto(dlg->StartIndex(), QStringLiteral("57"));
    EXPECT_EQ(layer->startIndex, 9);
    TypeInto(dlg->StartIndex(), QStringLiteral("3"));
    EXPECT_EQ(layer->startIndex, 3);
}

// The fraction is cut off, not rounded: 45.9 opens as 45, where rounding would give 46.
TEST_F(AddTextDlgTest, OpensAtTheLayersAngleInWholeDegrees) {
    CLayer *layer = AddTextLayer(QStringLiteral("Ab"));
    layer->angle = 45.9;
    auto dlg = Open(layer);
    EXPECT_EQ(dlg->Angle(), 45);
}

TEST_F(AddTextDlgTest, RotateAndEffectShapeTheNextPreview) {
    auto dlg = Open();
    dlg->SetRotatePicker([](int angle, QWidget *) -> std::optional<int> {
        EXPECT_EQ(angle, 0);
        return 90;
    });
    dlg->TextEdit().setPlainText(QStringLiteral("Wide"));
    // The rectangle is copied before the turn, because the rotation changes the layer that the
    // dialog previews.
    const QRect flat = doc->GetLayer(1)->GetRect();
    dlg->OnRotate();
    EXPECT_EQ(doc->GetLayer(1)->angle, 90.0);
    const QRect turned = doc->GetLayer(1)->GetRect();
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_GT(turned.height(), turned.width());
}

TEST_F(AddTextDlgTest, StitchAndBackstitchAreNeverBothOff) {
    auto dlg = Open();
    ASSERT_TRUE(dlg->StitchCheck().GetCheck());
    ASSERT_FALSE(dlg->BackStitchCheck().GetCheck());
    dlg->StitchCheck().click();
    EXPECT_FALSE(dlg->StitchCheck().GetCheck());
    EXPECT_TRUE(dlg->BackStitchCheck().GetCheck());
    dlg->BackStitchCheck().click();
    EXPECT_FALSE(dlg->BackStitchCheck().GetCheck());
    EXPECT_TRUE(dlg->StitchCheck().GetCheck());
    EXPECT_EQ(dlg->useStitch, 1);
    EXPECT_EQ(dlg->useBackStitch, 0);
}

TEST_F(AddTextDlgTest, ColourComesFromTheCurrentFlossOrThePicker) {
    doc->m_params.currentFloss = 7;
    auto dlg = Open();
    EXPECT_EQ(dlg->ColorIndex(), 7);
    dlg->SetFlossPicker([](CLacewyn40Doc &, QWidget *) -> std::optional<int> { return 2; });
    dlg->OnColor();
    EXPECT_EQ(dlg->ColorIndex(), 2);
    // A pick is also stored as the document's current floss, so it outlasts this dialog.
    EXPECT_EQ(doc->m_params.currentFloss, 2);
    dlg->TextEdit().setPlainText(QStringLiteral("Hi"));
    EXPECT_EQ(doc->GetLayer(1)->textFloss, 2);
}

// Runs the same fixture on a document with no flosses, so there is no colour to draw a text with.
class AddTextWithoutFlossesTest : public AddTextDlgTest {
protected:
    AddTextWithoutFlossesTest() : AddTextDlgTest(0) {}
};

TEST_F(AddTextWithoutFlossesTest, BuildsNoPreviewAndKeepsOkDisabled) {
    auto dlg = Open();
    EXPECT_EQ(dlg->ColorIndex(), -1);
    dlg->TextEdit().setPlainText(QStringLiteral("Hi"));
    EXPECT_EQ(doc->GetLayerCount(), 1);
    EXPECT_FALSE(dlg->OkButton().isEnabled());
    // Called directly, since the disabled button could not be clicked; accept itself has to refuse
    // and leave the dialog open.
    dlg->accept();
    EXPECT_TRUE(dlg->isVisible());
}

} // namespace
} // namespace lacewyn::test
