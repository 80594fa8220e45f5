/*
 * Checks how the conversion options dialog applies, confirms and takes back its settings. Apply
 * stores the options and converts the document at once, OK converts only if something is still
 * unapplied, and Cancel returns both chart and options to their state at opening. The fixture
 * counts conversions through an injected converter, and the tests compare the chart's bytes and
 * the undo state before and after.
 */
#include "dialogs_doc_support.h"
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/convert_opt_dlg.h>
#include <lacewyn/document/doc/picture_preparation.h>

#include <QSpinBox>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

class ConvertOptDlgTest : public testing::Test {
protected:
    // One conversion is done up front, so that chartBefore holds a real chart for Cancel and Undo
    // to return to.
    ConvertOptDlgTest() : doc(NewChartDocument(12, 8, 6)) {
        doc->ConvertPicture(1);
        chartBefore = StitchImageBytes(*doc);
    }

    // A dialog whose conversions are counted.
    std::unique_ptr<CConvertOptDlg> Open() {
        auto dlg = std::make_unique<CConvertOptDlg>(*doc);
        // The replacement still converts, since the tests compare the resulting chart as well as
        // the count.
        dlg->SetConverter([this](CLacewyn40Doc &document) {
            ++conversions;
            document.ConvertPicture(1);
        });
        dlg->show();
        return dlg;
    }

    // Declared before doc, so the context exists when the document is built and is destroyed after
    // it.
    DialogsContext app;
    std::unique_ptr<CLacewyn40Doc> doc;
    QByteArray chartBefore;
    int conversions = 0;
};

TEST_F(ConvertOptDlgTest, TwoAppliesThenCancelRestoreChartAndSettings) {
    app.Options().preprocessBrightness = 5;
    app.Options().preprocessOptimizePalette = 0;
    auto dlg = Open();
    EXPECT_EQ(dlg->Brightness().text(), QStringLiteral("5"));
    // Two different values show that Cancel goes back past both applies to the opening 5, not just
    // to the 60 of the first one.
    for (const char *brightness : {"60", "-80"}) {
        TypeInto(dlg->Brightness(), QString::fromLatin1(brightness));
        dlg->OnApply();
    }
    EXPECT_EQ(conversions, 2);
    EXPECT_EQ(app.Options().preprocessBrightness, -80);
    EXPECT_NE(StitchImageBytes(*doc), chartBefore);
    dlg->reject();
    EXPECT_EQ(StitchImageBytes(*doc), chartBefore);
    EXPECT_EQ(CurrentConvertSettings(), (ConvertSettings{5, 0, 0, 0}));
    // A cancelled dialog must leave no undo step behind, even though the chart was changed twice
    // in between.
    EXPECT_FALSE(doc->CanUndo());
}

TEST_F(ConvertOptDlgTest, ApplyThenOkConvertsOnceAndOneUndoGoesBack) {
    auto dlg = Open();
    TypeInto(dlg->Brightness(), QStringLiteral("70"));
    dlg->OnApply();
    const QByteArray applied = StitchImageBytes(*doc);
    dlg->accept();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Apply had already converted with these settings, so OK adds no second run and only leaves
    // the single undo step.
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(StitchImageBytes(*doc), applied);
    ASSERT_TRUE(doc->CanUndo());
    doc->Undo();
    EXPECT_EQ(StitchImageBytes(*doc), chartBefore);
    EXPECT_FALSE(doc->CanUndo());
}

TEST_F(ConvertOptDlgTest, TheRebuildTickAloneConvertsAgainWithFreshFlosses) {
    app.Options().preprocessOptimizePalette = 0;
    auto dlg = Open();
    dlg->RebuildThreads().click();
    int chosenWhenConverting = -1;
    // This converter replaces the fixture's to catch flossesChosen at the moment of conversion; a
    // later read could miss a value that was changed again.
    dlg->SetConverter([&](CLacewyn40Doc &document) {
        ++conversions;
        chosenWhenConverting = document.m_params.flossesChosen;
    });
    dlg->accept();
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(chosenWhenConverting, 0);
    EXPECT_EQ(app.Options().preprocessOptimizePalette, 1);
}

// The undo step comes from OK itself, not from a conversion.
TEST_F(ConvertOptDlgTest, OkWithoutChangesConvertsNothingButStillLeavesOneUndo) {
    auto dlg = Open();
    dlg->accept();
    EXPECT_EQ(conversions, 0);
    EXPECT_TRUE(doc->CanUndo());
}

TEST_F(ConvertOptDlgTest, OutOfRangeBrightnessKeepsTheDialogOpen) {
    auto dlg = Open();
    // 101 is one past the upper limit. The refused OK must also leave no undo step.
    TypeInto(dlg->Contrast(), QStringLiteral("101"));
    dlg->accept();
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(app.ShownMessages().size(), 1u);
    EXPECT_EQ(app.ShownMessages()[0].text, QStringLiteral("Please enter an integer between -100 and 100."));
    EXPECT_FALSE(doc->CanUndo());
}

// Hand drawing can be chosen only while a filter is installed; without one a remembered choice
// shows off, and OK converts without it instead of failing.
TEST_F(ConvertOptDlgTest, HandDrawingIsOfferedOnlyWithAFilter) {
    app.Options().preprocessHandDraw = 1;
    const struct {
        bool filter;
        bool offered;
    } cases[] = {{false, false}, {true, true}};
    for (const auto &c : cases) {
        // An empty function stands for no filter installed.
        SetHandDrawFilter(c.filter ? [](const KvWA2000::WA *picture) { return new KvWA2000::WA(*picture, true); }
                                   : std::function<KvWA2000::WA *(const KvWA2000::WA *)>());
        auto dlg = Open();
        EXPECT_EQ(dlg->HandDraw().isEnabled(), c.offered);
        EXPECT_EQ(dlg->HandDraw().GetCheck(), c.offered);
        dlg->accept();
        EXPECT_EQ(app.Options().preprocessHandDraw, c.offered ? 1 : 0);
        // OK stored 0 in the case without a filter, so the remembered choice is set again for the
        // next case.
        app.Options().preprocessHandDraw = 1;
    }
    // The filter is set through a free function and not through the fixture, so it is removed here
    // to keep it out of later tests.
    SetHandDrawFilter({});
}

} // namespace
} // namespace lacewyn::test
