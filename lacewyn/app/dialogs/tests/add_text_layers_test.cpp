// What the "Add text" dialog does to the document's layer list: the preview layer is tracked by
// identity, an emptied edit waits in place, and Cancel gives everything back. Run under the
// sanitizers, since a wrong removal frees a layer the list still holds.
#include "add_text_fixture.h"

#include <QComboBox>

namespace lacewyn::test {
namespace {

// Follows a new text through its whole life: the layer exists only while there is text, and OK is
// enabled only along with it.
TEST_F(AddTextDlgTest, EmptyingANewTextRemovesItsLayerAndTypingAgainMakesAFreshOne) {
    auto dlg = Open();
    EXPECT_TRUE(CAddTextDlg::IsOpen());
    EXPECT_FALSE(dlg->OkButton().isEnabled());
    dlg->TextEdit().setPlainText(QStringLiteral("Hi"));
    ASSERT_EQ(doc->GetLayerCount(), 2);
    EXPECT_TRUE(dlg->OkButton().isEnabled());
    EXPECT_EQ(doc->GetLayer(1)->text, QStringLiteral("Hi"));
    EXPECT_TRUE(doc->GetLayer(1)->first);

    dlg->TextEdit().clear();
    EXPECT_EQ(doc->GetLayerCount(), 1);
    EXPECT_FALSE(dlg->OkButton().isEnabled());

    dlg->TextEdit().setPlainText(QStringLiteral("Yo"));
    ASSERT_EQ(doc->GetLayerCount(), 2);
    // The fresh layer starts at the fixture's startCell again, so nothing of the removed layer's
    // place is lost.
    EXPECT_EQ(doc->GetLayer(1)->position, QPoint(4, 6));
    EXPECT_EQ(doc->GetLayer(1)->text, QStringLiteral("Yo"));
    dlg->reject();
    EXPECT_EQ(doc->GetLayerCount(), 1);
    // The open state is checked once the dialog object is destroyed, not straight after reject.
    dlg.reset();
    EXPECT_FALSE(CAddTextDlg::IsOpen());
}

TEST_F(AddTextDlgTest, OkKeepsTheNewLayerComposedIntoTheChart) {
    // The chart's bytes without any text, for comparison with the composed result.
    const QByteArray empty = StitchImageBytes(*doc);
    CLayer *layer = AddTextLayer(QStringLiteral("Ok"));
    ASSERT_EQ(doc->GetLayerCount(), 2);
    EXPECT_EQ(layer->text, QStringLiteral("Ok"));
    EXPECT_NE(StitchImageBytes(*doc), empty);
}

TEST_F(AddTextDlgTest, EditThenCancelGivesTheLayerBackExactly) {
    CLayer *layer = AddTextLayer(QStringLiteral("Ab"));
    layer->angle = 12.5;
    layer->textColorMode = 2;
    // Taken after the angle and colour mode are set, so that Cancel has to bring back values other
    // than the defaults.
    const QByteArray before = SerialisedLayer(*layer);
    const QByteArray chart = StitchImageBytes(*doc);
    auto dlg = Open(layer);
    dlg->TextEdit().setPlainText(QStringLiteral("Changed"));
    dlg->EffectList().setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test sends it itself.
    emit dlg->EffectList().activated(4);
    // Makes sure the edit really changed the layer; otherwise the comparison after Cancel would
    // prove nothing.
    EXPECT_NE(SerialisedLayer(*layer), before);
    dlg->reject();
    EXPECT_EQ(SerialisedLayer(*doc->GetLayer(1)), before);
    EXPECT_EQ(StitchImageBytes(*doc), chart);
}

// The edited layer sits between two others, so removing the last layer instead of the edited one
// would show up. Pointers are compared as well as contents, because the list must hold the same
// objects in the same order.
TEST_F(AddTextDlgTest, WhitespaceEditThenCancelLeavesTheListUnchanged) {
    CLayer *base = doc->GetLayer(0);
    CLayer *layer = AddTextLayer(QStringLiteral("Ab"));
    CLayer *other = AddTextLayer(QStringLiteral("Cd"));
    const QByteArray before = SerialisedLayer(*layer);
    auto dlg = Open(layer);
    dlg->TextEdit().setPlainText(QStringLiteral("   "));
    // The emptied layer waits in place; the last layer, another one, is untouched.
    ASSERT_EQ(doc->GetLayerCount(), 3);
    EXPECT_EQ(doc->GetLayer(1), layer);
    EXPECT_EQ(doc->GetLayer(2), other);
    dlg->reject();
    ASSERT_EQ(doc->GetLayerCount(), 3);
    EXPECT_EQ(doc->GetLayer(0), base);
    EXPECT_EQ(doc->GetLayer(1), layer);
    EXPECT_EQ(doc->GetLayer(2), other);
    EXPECT_EQ(SerialisedLayer(*layer), before);
    EXPECT_EQ(other->text, QStringLiteral("Cd"));
}

// Here the blank text is confirmed: three layers become two, and the other text moves down from
// index 2 to index 1.
TEST_F(AddTextDlgTest, WhitespaceEditThenOkRemovesOnlyThatLayer) {
    CLayer *layer = AddTextLayer(QStringLiteral("Ab"));
    CLayer *other = AddTextLayer(QStringLiteral("Cd"));
    auto dlg = Open(layer);
    dlg->TextEdit().setPlainText(QStringLiteral("  "));
    dlg->accept();
    ASSERT_EQ(doc->GetLayerCount(), 2);
    EXPECT_EQ(doc->GetLayer(1), other);
}

} // namespace
} // namespace lacewyn::test
