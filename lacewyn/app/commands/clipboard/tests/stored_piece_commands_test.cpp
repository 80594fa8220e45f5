/*
 * Tests the four commands that exchange pieces with the library folders, using fake dialogs in
 * place of real ones. Each test presets a dialog answer, runs a command by id and checks the
 * stored file or the chosen tool, along with the question the dialog received. Refusals and
 * failures are checked by what stays unchanged: the existing file, the undo depth, the tool and
 * its motif.
 */
#include "clipboard_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/clipboard/clipboard_command_ids.h>
#include <lacewyn/commands/clipboard/piece_library.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/render/tools/edit_tool.h>

#include <platform/atomicfile/file_ops.h>

#include <QDir>
#include <QFile>

#include <cerrno>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace clipboard_commands;

constexpr int kLibraryCommands[] = {kSelectionByBlackwork, kMotifBrush, kSaveAsBlackwork, kSaveAsMotif};

// Lets the piece be written but fails the final rename, the step that would replace the existing
// file. errno is set as a real failing call would set it.
class RenameFails : public platform::FileOps {
public:
    int Rename(const char *, const char *) override {
        errno = EIO;
        return -1;
    }
};

class StoredPieceTest : public ClipboardTest {
protected:
    // The services are provided after the commands are built, which works because the registry is
    // asked when a command runs.
    void OpenWithServices(bool baseOnly = false) {
        Open(baseOnly);
        services.Provide<PieceChooserService>(chooser);
        services.Provide<PieceSaveNameService>(saveName);
    }
    QString Bytes(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : QString();
    }
    void SelectAll() {
        // A fragment made with 1 selects the whole chart.
        FRAGMENT all = CreateEmptyFrg(1);
        doc->SetSelection(all);
        DeleteFragment(all);
    }

    std::shared_ptr<FakePieceChooser> chooser = std::make_shared<FakePieceChooser>();
    std::shared_ptr<FakePieceSaveName> saveName = std::make_shared<FakePieceSaveName>();
};

// The table is filled while no dialog exists, then the services come and one goes again. The rows
// must follow without being registered anew.
TEST_F(StoredPieceTest, LibraryCommandsFollowTheirDialogServices) {
    Open();
    SelectAll();
    CommandTable table;
    RegisterCommands(table, commands->Registrations());
    for (int id : kLibraryCommands) {
        // Without its service a command is still listed but disabled, and running it reports
        // false.
        EXPECT_TRUE(table.State(id).present) << id;
        EXPECT_FALSE(table.State(id).enabled) << id;
        EXPECT_FALSE(table.Run(id)) << id;
    }
    services.Provide<PieceChooserService>(chooser);
    services.Provide<PieceSaveNameService>(saveName);
    for (int id : kLibraryCommands)
        EXPECT_TRUE(table.State(id).enabled) << id;
    services.Withdraw<PieceSaveNameService>();
    // Withdrawing the save dialog must leave the commands of the chooser enabled.
    EXPECT_TRUE(table.State(kMotifBrush).enabled);
    EXPECT_FALSE(table.State(kSaveAsMotif).enabled);
}

// Both commands get the same relative answer, so the file's place shows that each uses its own
// library folder.
TEST_F(StoredPieceTest, SaveSelectionAsWritesTheBlobUnderThePerUserRoot) {
    struct Case {
        int id;
        PieceLibrary library;
        const char *folder;
        int title;
    } const cases[] = {{kSaveAsBlackwork, PieceLibrary::Blackwork, "Blackworks/", IDS_SAVE_BLACKWORK},
                       {kSaveAsMotif, PieceLibrary::Motif, "Motifs/", IDS_SAVE_MOTIF}};
    OpenWithServices();
    StitchBase(QRect(0, 0, 6, 6));
    Select(1, 1, 3, 2);
    const QByteArray blob = WriteSelectionBlob(*doc);
    for (const Case &c : cases) {
        // The Borders folder does not exist beforehand; storing the piece has to create it.
        saveName->answer = QStringLiteral("Borders/corner.cse");
        commands->Run(c.id);
        const QString root = App().Folders().userData + QString::fromLatin1(c.folder);
        EXPECT_EQ(saveName->askedRoot, root);
        EXPECT_EQ(saveName->askedLibrary, c.library);
        EXPECT_EQ(saveName->askedTitle, c.title);
        QFile stored(root + QStringLiteral("Borders/corner.cse"));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << c.folder;
        EXPECT_EQ(stored.readAll(), blob);
    }
    EXPECT_TRUE(ui.texts.isEmpty());
    // Saving reads the selection and leaves no undo step.
    EXPECT_EQ(UndoDepth(*doc), 0);
}

TEST_F(StoredPieceTest, AFailedSaveLeavesTheExistingPieceAsItWas) {
    OpenWithServices();
    StitchBase(QRect(0, 0, 6, 6));
    Select(1, 1, 3, 2);
    const QString folder = PieceLibraryWriteRoot(PieceLibrary::Motif) + QStringLiteral("Flowers/");
    QDir().mkpath(folder);
    {
        // The inner scope closes the file, so its content is on disk before the command runs.
        QFile existing(folder + QStringLiteral("rose.cse"));
        existing.open(QIODevice::WriteOnly);
        existing.write("an earlier rose");
    }
    RenameFails failing;
    commands->SetFileOps(failing);
    saveName->answer = QStringLiteral("Flowers/rose.cse");
    commands->Run(kSaveAsMotif);
    EXPECT_EQ(ui.texts.size(), 1);
    QFile existing(folder + QStringLiteral("rose.cse"));
    existing.open(QIODevice::ReadOnly);
    EXPECT_EQ(existing.readAll(), QByteArray("an earlier rose"));
    // The temporary file must be gone too, leaving the old piece alone in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("rose.cse")});
}

// Goes through the refusals in the order in which the command tests them, then repeats the attempt
// in picture editing.
TEST_F(StoredPieceTest, SaveSelectionAsRefusesCancelOutsideTheLibraryAndNoSelection) {
    OpenWithServices();
    StitchBase(QRect(0, 0, 6, 6));
    commands->Run(kSaveAsBlackwork); // no selection: no question
    EXPECT_FALSE(saveName->askedLibrary.has_value());
    Select(1, 1, 3, 2);
    saveName->answer.reset(); // cancelled
    commands->Run(kSaveAsBlackwork);
    // The library folder is created when a piece is stored, so after a cancel it must not exist.
    EXPECT_FALSE(QDir(PieceLibraryWriteRoot(PieceLibrary::Blackwork)).exists());
    // The fake puts this behind the library root, so the path leaves both the library and the user
    // data folder. It is refused with a message, while the cancel before it was silent.
    saveName->answer = QStringLiteral("../../escaped.cse");
    commands->Run(kSaveAsBlackwork);
    EXPECT_EQ(ui.texts.size(), 1);
    EXPECT_FALSE(QFile::exists(PieceLibraryWriteRoot(PieceLibrary::Blackwork) + saveName->answer.value()));
    // In picture editing the selection is in picture pixels.
    doc->m_bPictureEditing = 1;
    // Forgets the earlier questions, so that a new one would be noticed.
    saveName->askedLibrary.reset();
    commands->Run(kSaveAsBlackwork);
    EXPECT_FALSE(saveName->askedLibrary.has_value());
}

// The order of the roots matters, as the user's folder comes before the program's. The piece
// itself lies outside both, since the command reads whatever path the chooser returns.
TEST_F(StoredPieceTest, SelectionByBlackworkReadsTheUserRootFirst) {
    OpenWithServices();
    chooser->answer = ChosenPiece{WriteMotif(App().Folders().userData + QStringLiteral("piece.cse")), 1};
    commands->Run(kSelectionByBlackwork);
    ASSERT_EQ(chooser->asked.size(), 1u);
    EXPECT_EQ(chooser->asked[0].library, PieceLibrary::Blackwork);
    EXPECT_EQ(chooser->asked[0].titleId, IDS_SELECT_BLACKWORK);
    EXPECT_EQ(chooser->asked[0].roots,
              (QStringList{App().Folders().userData + QStringLiteral("Blackworks/"),
                           App().Folders().program + QStringLiteral("Blackworks/")}));
    // The new selection is one undo step; the cancelled second run adds none.
    EXPECT_EQ(UndoDepth(*doc), 1);
    chooser->answer.reset();
    commands->Run(kSelectionByBlackwork);
    EXPECT_EQ(UndoDepth(*doc), 1);
}

// On a text layer the tool is chosen all the same, but the cursor differs.
TEST_F(StoredPieceTest, MotifBrushChoosesTheStampToolWithItsCursor) {
    struct Case {
        int currentLayer;
        int cursor;
    } const cases[] = {{0, kMotifStampCursor}, {kTextLayer, kTextLayerCursor}};
    for (const Case &c : cases) {
        OpenWithServices();
        doc->SetCurrentLayer(c.currentLayer);
        const QString path = WriteMotif(App().Folders().userData + QStringLiteral("motif.cse"));
        chooser->answer = ChosenPiece{path, 2};
        commands->Run(kMotifBrush);
        EXPECT_EQ(chooser->asked.back().titleId, IDS_SELECT_MOTIF);
        EXPECT_EQ(chooser->asked.back().roots.first(), App().Folders().userData + QStringLiteral("Motifs/"));
        EXPECT_EQ(doc->m_nTool, TOOL_MOTIF_STAMP);
        EXPECT_EQ(doc->m_strMotifPath, path);
        EXPECT_EQ(doc->m_nMotifColorMode, 2);
        // The tool has read the motif, 3 cells wide and 2 high, and did not just note its path.
        EXPECT_EQ(tools->Motif().width, 3);
        EXPECT_EQ(tools->Motif().height, 2);
        // The view counts as holding the mouse, yet no widget grabs the pointer, so other windows
        // still receive it.
        EXPECT_TRUE(view->HoldsMouse());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        const QCursor cursor = view->viewport()->cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        // Both cursors are bitmap cursors, so the images are compared to tell them apart.
        EXPECT_EQ(cursor.pixmap().toImage(), ToolCursor(c.cursor).pixmap().toImage()) << c.cursor;
    }
}

// Loads a good motif first, then switches to the pen, so a failed attempt has a tool, a path, a
// size and a colour mode it could wrongly overwrite.
TEST_F(StoredPieceTest, MotifBrushOnAnUnreadableFileChangesNothing) {
    OpenWithServices();
    const QString good = WriteMotif(App().Folders().userData + QStringLiteral("good.cse"));
    chooser->answer = ChosenPiece{good, 0};
    commands->Run(kMotifBrush);
    documentCommands->Run(kPen); // the pen
    const QString bad = App().Folders().userData + QStringLiteral("bad.cse");
    {
        QFile file(bad);
        file.open(QIODevice::WriteOnly);
        file.write("LACEWYN40 but not a project");
    }
    // One file has a plausible start but no project behind it, the other does not exist. Both ask
    // for colour mode 1, so the mode 0 expected below shows that theirs was not taken.
    for (const QString &path : {bad, App().Folders().userData + QStringLiteral("missing.cse")}) {
        chooser->answer = ChosenPiece{path, 1};
        commands->Run(kMotifBrush);
        EXPECT_EQ(doc->m_nTool, TOOL_PEN) << path.toStdString();
        EXPECT_EQ(doc->m_strMotifPath, good);
        EXPECT_EQ(tools->Motif().width, 3);
        EXPECT_EQ(doc->m_nMotifColorMode, 0);
    }
    // One message for each of the two files.
    EXPECT_EQ(ui.texts.size(), 2);
}

TEST_F(StoredPieceTest, MotifBrushWithoutACurrentLayerOrAChoiceDoesNothing) {
    OpenWithServices();
    chooser->answer.reset();
    commands->Run(kMotifBrush);
    EXPECT_EQ(doc->m_nTool, 0);
    // With no layer marked current there is nothing to stamp on, and the command stops before
    // reading the motif.
    for (auto &layer : doc->m_layers)
        layer->current = 0;
    chooser->answer = ChosenPiece{WriteMotif(App().Folders().userData + QStringLiteral("m.cse")), 0};
    commands->Run(kMotifBrush);
    EXPECT_EQ(doc->m_nTool, 0);
    EXPECT_TRUE(doc->m_strMotifPath.isEmpty());
}

// The hot spot must be the same in both cursors, so that switching between layers does not shift
// the point that is hit.
TEST(MotifBrushCursors, AreOurOwnDistinctArtwork) {
    WidgetApp app;
    const QCursor refused = ToolCursor(kTextLayerCursor), stamp = ToolCursor(kMotifStampCursor);
    for (const QCursor &cursor : {refused, stamp}) {
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16));
    }
    EXPECT_NE(refused.pixmap().toImage(), stamp.pixmap().toImage());
    // An id without artwork of its own falls back to a standard shape.
    EXPECT_EQ(ToolCursor(259).shape(), ToolCursorShape(259));
}

} // namespace
} // namespace lacewyn
