// The commands' states come from the program's one rule book; the rows bring only their handlers
// and the gates of their services.
#include "settings_fixture.h"

#include <lacewyn/commands/state/document_rule_book.h>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace settings_commands;

class SettingsStatesTest : public SettingsCommandsTest {
protected:
    void Open() {
        SettingsCommandsTest::Open();
        doc->m_params.flossesChosen = 1;
        table->SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = doc.get()}));
    }
    bool Enabled(int id) { return table->State(id).enabled; }
};

TEST_F(SettingsStatesTest, PictureEditingAndAbsentServicesDisableTheirCommands) {
    Open();
    for (int id : {ID_INSERT_PICTURE, ID_BORDER, ID_SELECT_COLOR, ID_CHANGE_SYMBOL, ID_SORT_SYMBOLS, ID_SIZE,
                   ID_CANVAS, ID_TYPE_OF_STITCH, ID_POPUP_DRAW})
        EXPECT_TRUE(Enabled(id)) << id;
    doc->m_bPictureEditing = 1;
    for (int id : {ID_INSERT_PICTURE, ID_BORDER, ID_SELECT_COLOR, ID_SIZE, ID_CANVAS, ID_TYPE_OF_STITCH})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(ID_SORT_SYMBOLS));
    doc->m_bPictureEditing = 0;
    services.Withdraw<PictureFileService>();
    services.Withdraw<PieceChooserService>();
    EXPECT_FALSE(Enabled(ID_INSERT_PICTURE));
    EXPECT_FALSE(Enabled(ID_BORDER));
    EXPECT_TRUE(table->State(ID_BORDER).present);
}

TEST_F(SettingsStatesTest, TheStitchBarChecksTheDrawingKind) {
    Open();
    Trigger(33150);
    for (int id = ID_STITCH_BAR_FIRST; id <= ID_STITCH_BAR_LAST; ++id) {
        const CommandState state = table->State(id);
        EXPECT_TRUE(state.enabled);
        EXPECT_EQ(state.checked, id == 33150) << id;
    }
}

} // namespace
} // namespace lacewyn
