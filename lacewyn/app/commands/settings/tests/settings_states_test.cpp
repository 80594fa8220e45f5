// The commands' states come from the program's one rule book; the rows bring only their handlers
// and the gates of their services.
#include "settings_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/state/document_rule_book.h>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace settings_commands;

class SettingsStatesTest : public SettingsCommandsTest {
protected:
    void Open() {
        SettingsCommandsTest::Open();
        // Sets the flosses-chosen flag so that a rule which needs that fact can hold.
        doc->m_params.flossesChosen = 1;
        // The rule book keeps a plain pointer to the fixture's document, so the document must
        // outlive it. With no clipboard or bar callbacks given, those facts stay false.
        table->SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = doc.get()}));
    }
    bool Enabled(int id) { return table->State(id).enabled; }
};

TEST_F(SettingsStatesTest, PictureEditingAndAbsentServicesDisableTheirCommands) {
    Open();
    for (int id : {kInsertPicture, kBorder, kSelectColor, kChangeSymbol, kSortSymbols, kChartSize,
                   kCanvasSettings, kTypeOfStitch, kDrawPopup})
        EXPECT_TRUE(Enabled(id)) << id;
    // No new pass is begun by hand: the next State call has to notice the changed flag by itself.
    doc->m_bPictureEditing = 1;
    for (int id : {kInsertPicture, kBorder, kSelectColor, kChartSize, kCanvasSettings, kTypeOfStitch})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(kSortSymbols));
    // Back to normal mode first, so that only the withdrawn services can disable the two commands
    // below.
    doc->m_bPictureEditing = 0;
    services.Withdraw<PictureFileService>();
    services.Withdraw<PieceChooserService>();
    EXPECT_FALSE(Enabled(kInsertPicture));
    EXPECT_FALSE(Enabled(kBorder));
    // Losing its service greys the command out but does not take it out of the table.
    EXPECT_TRUE(table->State(kBorder).present);
}

TEST_F(SettingsStatesTest, TheStitchBarChecksTheDrawingKind) {
    Open();
    Trigger(33150);
    for (int id = kStitchBarFirst; id <= kStitchBarLast; ++id) {
        const CommandState state = table->State(id);
        EXPECT_TRUE(state.enabled);
        // Exactly one id of the bar may be checked, the one just triggered.
        EXPECT_EQ(state.checked, id == 33150) << id;
    }
}

} // namespace
} // namespace lacewyn
