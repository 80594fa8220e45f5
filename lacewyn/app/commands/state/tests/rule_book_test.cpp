// The rule book in the command table: rows that bring only handlers and gates, the cached
// clipboard formats and the dispatcher's second look.
#include "state_fixtures.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/state/clipboard_formats.h>
#include <lacewyn/commands/state/document_rule_book.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>

namespace lacewyn {
namespace {

using namespace testing_support;

// One service gates all the served commands here, so Provide and Withdraw switch them together.
struct FakeService {
    static constexpr const char *kServiceName = "fake";
};

void PutPattern() {
    // The clipboard takes ownership in setMimeData, so this is not deleted here.
    auto *data = new QMimeData;
    // The format's name decides: HasPattern answers true for these bytes though they hold no real
    // piece.
    data->setData(QLatin1String(kClipboardFormat), QByteArray("blob"));
    QGuiApplication::clipboard()->setMimeData(data);
}

void PutImage() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
}

class RuleBookTest : public StateTest {
protected:
    // The table with the rule book over doc and the application's clipboard.
    void Install(const CLacewyn40Doc &doc) {
        // The rule book is given the address of doc, so the document must live as long as the
        // table is asked for states. A further call puts in a new rule book and leaves the
        // registered commands in place.
        auto formats = std::make_unique<ClipboardFormats>();
        // Taken before the move below; the object then belongs to the rule book.
        clipboard = formats.get();
        table.SetRuleBook(
            std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = &doc}, std::move(formats)));
    }
    // Documents the rules tell apart: empty, a picture only, picture editing, three layers selected.
    std::vector<std::unique_ptr<CLacewyn40Doc>> Documents() {
        std::vector<std::unique_ptr<CLacewyn40Doc>> docs;
        docs.push_back(Empty());
        docs.push_back(PictureOnly());
        docs.push_back(PictureEditing());
        docs.push_back(Layers(2, 1));
        Select(*docs.back());
        return docs;
    }
    CommandTable table;
    ClipboardFormats *clipboard = nullptr;
    std::vector<int> ran;
};

TEST_F(RuleBookTest, ClipboardFlagsFollowItsChanges) {
    // Starts from a known state, as the clipboard is shared with whatever ran before.
    QGuiApplication::clipboard()->clear();
    ClipboardFormats formats;
    EXPECT_FALSE(formats.HasPattern());
    EXPECT_FALSE(formats.HasImage());
    // No Refresh is called here: the flags have to follow the clipboard's change by themselves.
    PutPattern();
    EXPECT_TRUE(formats.HasPattern());
    EXPECT_FALSE(formats.HasImage());
    PutImage();
    EXPECT_FALSE(formats.HasPattern());
    EXPECT_TRUE(formats.HasImage());
}

TEST_F(RuleBookTest, OnlyAnOpeningMenuAsksTheClipboard) {
    const auto doc = Layers(0, 0);
    Install(*doc);
    table.Register(kPaste, {.run = [this](int id) { ran.push_back(id); }});
    QMenu menu;
    menu.addAction(table.Action(kPaste, QStringLiteral("&Paste\tCtrl+V")));
    table.WatchMenu(menu);
    // Counted from here, as setting up may ask the clipboard too.
    const int asked = clipboard->Queries();
    for (int i = 0; i < 3; ++i)
        table.UpdateAll();
    table.State(kPaste);
    EXPECT_EQ(clipboard->Queries(), asked);
    // Stands for opening the menu: a pass of kind Pass::Menu refreshes the formats once, while the
    // passes above use the cached flags.
    emit menu.aboutToShow();
    EXPECT_EQ(clipboard->Queries(), asked + 1);
}

TEST_F(RuleBookTest, AStaleShortcutNeverPastesWhatTheClipboardNoLongerHolds) {
    const auto doc = Layers(0, 0);
    Install(*doc);
    table.Register(kPaste, {.run = [this](int id) { ran.push_back(id); }});
    QAction *paste = table.Action(kPaste);
    PutPattern();
    table.UpdateAll();
    ASSERT_TRUE(paste->isEnabled());
    PutImage(); // between passes: the action still looks enabled
    // Without this the test would prove little: a disabled action ignores trigger, and the list
    // would stay empty for that reason and not because the dispatcher looked again.
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_TRUE(ran.empty());
    // No pass is made after this, yet the command runs: the state is worked out at the moment of
    // the trigger.
    PutPattern();
    paste->trigger();
    EXPECT_EQ(ran, std::vector<int>{kPaste});
}

TEST_F(RuleBookTest, ServedCommandsAreDisabledWithoutTheirPieceAndFollowTheirRowsWithIt) {
    const std::vector<std::unique_ptr<CLacewyn40Doc>> docs = Documents();
    std::vector<int> served;
    for (const CommandRule &rule : DocumentCommandRules())
        if (rule.served)
            for (int id = rule.first; id <= rule.last; ++id)
                served.push_back(id);
    ASSERT_FALSE(served.empty());

    ServiceRegistry registry;
    for (const auto &doc : docs) {
        Install(*doc);
        // The table keeps its rows from one document to the next, so a row is registered once.
        for (int id : served)
            if (!table.Has(id))
                table.Register(id, {.run = [](int) {}, .service = registry.GateFor<FakeService>()});
        // The round for the previous document left the service provided, so it has to go first.
        registry.Withdraw<FakeService>();
        for (int id : served) {
            const CommandState state = table.State(id);
            EXPECT_TRUE(state.present) << id;
            EXPECT_FALSE(state.enabled) << id;
        }
        registry.Provide(std::make_shared<FakeService>());
        const CommandFacts facts = FactsOf(doc.get());
        // With the piece there, the gate adds nothing and the row's needs decide alone.
        for (int id : served)
            EXPECT_EQ(table.State(id).enabled, Enabled(facts, id)) << id;
    }
}

// An update pass answers every action at once from what it worked out when the actions were made;
// each action must still show what asking for its command alone answers.
TEST_F(RuleBookTest, AWholePassGivesEveryActionTheStateItsCommandHasAlone) {
    std::vector<std::unique_ptr<CLacewyn40Doc>> docs = Documents();
    docs.push_back(Layers(2, 2));
    // Tool 5 marks kEllipse, so valued checks are compared too, and marks left from an earlier
    // document would show.
    docs.back()->m_nTool = 5;
    docs.back()->m_nDisplayMode = DISPLAY_STITCHES;

    ServiceRegistry registry;
    std::vector<int> ids;
    for (const CommandRule &rule : DocumentCommandRules())
        for (int id = rule.first; id <= rule.last; ++id)
            ids.push_back(id);
    ids.push_back(kCanvasBackground); // no rule in the book
    ids.push_back(kChangeSymbol);     // the book's rule, and its row's own
    for (const auto &doc : docs) {
        Install(*doc);
        for (int id : ids) {
            // Rows stay from the previous document, and kChangeSymbol stands in ids twice.
            if (table.Has(id))
                continue;
            CommandRow row{.run = [](int) {}};
            if (id == kChangeSymbol)
                row.enabled = [&doc](int) { return doc->m_selection != nullptr; };
            else if (const CommandRule *rule = FindDocumentCommandRule(id); rule && rule->served)
                row.service = registry.GateFor<FakeService>();
            else if (id % 7 == 0)
                row.run = nullptr; // present, its piece not landed
            table.Register(id, std::move(row));
        }
        for (bool provided : {false, true}) {
            if (provided)
                registry.Provide(std::make_shared<FakeService>());
            else
                registry.Withdraw<FakeService>();
            // Half the actions before the first pass, the rest after it.
            for (size_t i = 0; i < ids.size(); ++i) {
                // In the first round this pass sees half the list and the next one all of it, so
                // anything prepared for the shorter list has to be worked out again.
                if (i == ids.size() / 2)
                    table.UpdateAll();
                table.Action(ids[i]);
            }
            table.UpdateAll();
            for (int id : ids) {
                const QAction *action = table.FindAction(id);
                // The action shows what the pass as a whole gave it, while State asks for this id
                // alone; both ways must give the same three values.
                const CommandState state = table.State(id);
                EXPECT_EQ(action->isEnabled(), state.enabled) << id;
                EXPECT_EQ(action->isCheckable(), state.checkable) << id;
                EXPECT_EQ(action->isChecked(), state.checked) << id;
            }
        }
    }
}

} // namespace
} // namespace lacewyn
