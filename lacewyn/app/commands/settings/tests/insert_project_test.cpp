/*
 * Checks the two commands that bring a project file into the chart as a layer: inserting a project
 * and adding a border. The fixture writes a good motif file, or a damaged copy of it, into a
 * temporary folder, and the test hands its path to the fake prompt or the fake piece chooser. A
 * success must add one layer and one undo step. A cancelled or refused file must leave the layers
 * and the history as they were.
 */
#include "settings_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/project/project_file.h>

#include <QTemporaryDir>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace settings_commands;

// Damaged project files: each must be refused with its error and change nothing.
QByteArray Damaged(const QByteArray &good, int which) {
    // The cases run from an empty file through plain text and a file cut in half to one with
    // scattered wrong bytes.
    switch (which) {
    case 0:
        return {};
    case 1:
        return QByteArray("not a project at all");
    case 2:
        return good.left(good.size() / 2);
    default: {
        QByteArray flipped = good;
        // The first 24 bytes stay as they were, so this file still begins like a good one. XOR
        // with a value other than zero changes each byte it touches, here bytes 24, 31, 38 and so
        // on.
        for (qsizetype i = 24; i < flipped.size(); i += 7)
            flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
        return flipped;
    }
    }
}

class InsertProjectTest : public SettingsCommandsTest {
protected:
    QString Motif() { return WriteMotif(dir.filePath(QStringLiteral("motif.cse"))); }
    // Writes the good motif first and damages its bytes in a second file. That file is closed, and
    // so flushed, when the function returns, before the caller can open it.
    QString DamagedMotif(int which) {
        QFile good(Motif());
        good.open(QIODevice::ReadOnly);
        const QByteArray bytes = Damaged(good.readAll(), which);
        const QString path = dir.filePath(QStringLiteral("damaged%1.cse").arg(which));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }
    // A redo waiting: one edit, undone.
    void MakeRedo() {
        // The undo leaves the depth at 0 with one redo waiting, so a test can notice a disturbed
        // history that the depth alone would not show.
        doc->PushUndo();
        SetCell(doc->m_layers[0]->first, 0, 0, {1, 0, 0});
        doc->Undo();
        ASSERT_TRUE(doc->CanRedo());
    }

    QTemporaryDir dir;
};

TEST_F(InsertProjectTest, InsertProjectAddsTheProjectAsANewCurrentLayer) {
    Open();
    prompts.projectFile = Motif();
    const int layers = doc->GetLayerCount();
    Trigger(kInsertProject);
    ASSERT_EQ(doc->GetLayerCount(), layers + 1);
    // Layer indexes start at 0, so the old count is the index of the layer just added.
    EXPECT_EQ(doc->GetCurrentLayerIndex(), layers);
    EXPECT_EQ(UndoDepth(*doc), 1);
    EXPECT_TRUE(answering.texts.isEmpty());
}

// The fake's project file is left unset, which stands for a cancelled prompt.
TEST_F(InsertProjectTest, InsertProjectCancelledDoesNothing) {
    Open();
    const int layers = doc->GetLayerCount();
    Trigger(kInsertProject);
    EXPECT_EQ(doc->GetLayerCount(), layers);
    EXPECT_EQ(UndoDepth(*doc), 0);
}

// Border loads before it pushes its snapshot, so neither command touches the history.
TEST_F(InsertProjectTest, DamagedProjectsShowTheReadErrorAndChangeNothing) {
    for (const int command : {kInsertProject, kBorder})
        for (int which = 0; which < 4; ++which) {
            SCOPED_TRACE(::testing::Message() << command << " file " << which);
            Open();
            MakeRedo();
            const int layers = doc->GetLayerCount();
            const auto cells = StitchedCells(doc->m_pStitchImage);
            // The path goes to both the prompt and the chooser, so the same body serves either
            // command.
            prompts.projectFile = DamagedMotif(which);
            chooser->choice = ChosenPiece{prompts.projectFile, 0};
            Trigger(command);
            EXPECT_EQ(answering.texts.size(), 1);
            EXPECT_EQ(doc->GetLayerCount(), layers);
            EXPECT_EQ(StitchedCells(doc->m_pStitchImage), cells);
            EXPECT_EQ(UndoDepth(*doc), 0);
            EXPECT_TRUE(doc->CanRedo());
            // The fake user interface lives on from pass to pass, so its messages are cleared to
            // keep the expected count at 1.
            answering.texts.clear();
        }
}

TEST_F(InsertProjectTest, BorderAppendsABorderLayerAroundTheChart) {
    Open();
    chooser->choice = ChosenPiece{Motif(), 1};
    const int layers = doc->GetLayerCount();
    Trigger(kBorder);
    EXPECT_EQ(chooser->titles, std::vector<int>{IDS_SELECT_BORDER});
    EXPECT_EQ(chooser->libraries, std::vector<PieceLibrary>{PieceLibrary::Motif});
    EXPECT_EQ(chooser->rootLists, QStringList{PieceLibraryReadRoots(PieceLibrary::Motif).join(u'|')});
    ASSERT_EQ(doc->GetLayerCount(), layers + 1);
    const CLayer &border = *doc->m_layers.back();
    EXPECT_EQ(border.GridWidth(), kColumns);
    EXPECT_EQ(border.GridHeight(), kRows);
    // Colour mode 1: every stamp in the current floss.
    const WAPtr &grid = border.first;
    EXPECT_EQ(Cell(grid, 0, 0)[0], doc->m_params.currentFloss);
    // Opposite corners are stitched and the middle is empty, so the motif runs round the edge
    // without filling the chart.
    EXPECT_FALSE(Cell(grid, kColumns - 1, kRows - 1)[1] & kEmptyBit);
    EXPECT_TRUE(Cell(grid, kColumns / 2, kRows / 2)[1] & kEmptyBit);
    EXPECT_EQ(UndoDepth(*doc), 1);
}

TEST_F(InsertProjectTest, BorderNeedsTheChooserAndAChoice) {
    Open();
    services.Withdraw<PieceChooserService>();
    table->UpdateAll();
    EXPECT_FALSE(table->Action(kBorder)->isEnabled());
    services.Provide(chooser);
    const int layers = doc->GetLayerCount();
    // The chooser has no choice yet, which means cancelled; below it answers with a piece that
    // names no file. Neither may add a layer or an undo step.
    Trigger(kBorder); // cancelled
    chooser->choice = ChosenPiece{};
    Trigger(kBorder); // no file chosen
    EXPECT_EQ(doc->GetLayerCount(), layers);
    EXPECT_EQ(UndoDepth(*doc), 0);
}

} // namespace
} // namespace lacewyn
