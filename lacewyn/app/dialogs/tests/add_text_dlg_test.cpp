#include "dialogs_doc_support.h"
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/add_text_dlg.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

QFont TextFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(24);
    return font;
}

class AddTextDlgTest : public testing::Test {
protected:
    explicit AddTextDlgTest(int flossCount = 10) : doc(NewChartDocument(60, 40, flossCount)) {}

    std::unique_ptr<CAddTextDlg> Open(CLayer *edited = nullptr) {
        auto dlg = std::make_unique<CAddTextDlg>();
        dlg->doc = doc.get();
        dlg->font = TextFont();
        dlg->useStitch = 1;
        dlg->startCell = QPoint(4, 6);
        if (edited) {
            dlg->layer = edited;
            dlg->newText = 0;
            dlg->text = edited->text;
        }
        dlg->show();
        return dlg;
    }

    // A text layer made and kept through the dialog.
    CLayer *AddTextLayer(const QString &text) {
        auto dlg = Open();
        dlg->TextEdit().setPlainText(text);
        dlg->accept();
        return doc->GetLayer(doc->GetLayerCount() - 1);
    }

    DialogsContext app;
    std::unique_ptr<CLacewyn40Doc> doc;
};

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
    EXPECT_EQ(doc->GetLayer(1)->position, QPoint(4, 6));
    EXPECT_EQ(doc->GetLayer(1)->text, QStringLiteral("Yo"));
    dlg->reject();
    EXPECT_EQ(doc->GetLayerCount(), 1);
    dlg.reset();
    EXPECT_FALSE(CAddTextDlg::IsOpen());
}

TEST_F(AddTextDlgTest, OkKeepsTheNewLayerComposedIntoTheChart) {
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
    const QByteArray before = SerialisedLayer(*layer);
    const QByteArray chart = StitchImageBytes(*doc);
    auto dlg = Open(layer);
    dlg->TextEdit().setPlainText(QStringLiteral("Changed"));
    dlg->EffectList().setCurrentIndex(4);
    emit dlg->EffectList().activated(4);
    EXPECT_NE(SerialisedLayer(*layer), before);
    dlg->reject();
    EXPECT_EQ(SerialisedLayer(*doc->GetLayer(1)), before);
    EXPECT_EQ(StitchImageBytes(*doc), chart);
}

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

TEST_F(AddTextDlgTest, WhitespaceEditThenOkRemovesOnlyThatLayer) {
    CLayer *layer = AddTextLayer(QStringLiteral("Ab"));
    CLayer *other = AddTextLayer(QStringLiteral("Cd"));
    auto dlg = Open(layer);
    dlg->TextEdit().setPlainText(QStringLiteral("  "));
    dlg->accept();
    ASSERT_EQ(doc->GetLayerCount(), 2);
    EXPECT_EQ(doc->GetLayer(1), other);
}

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
    EXPECT_EQ(doc->m_params.currentFloss, 2);
    dlg->TextEdit().setPlainText(QStringLiteral("Hi"));
    EXPECT_EQ(doc->GetLayer(1)->textFloss, 2);
}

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
    dlg->accept();
    EXPECT_TRUE(dlg->isVisible());
}

} // namespace
} // namespace lacewyn::test
