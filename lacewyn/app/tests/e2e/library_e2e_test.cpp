// The stored-piece library as a user meets it: a selection stored as a motif through the save
// dialog, then chosen again from the chooser's thumbnail grid as the motif brush.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/clipboard/piece_library.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/input/library/library_dialogs.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>

namespace lacewyn::e2e {
namespace {

class LibraryE2eTest : public ProgramTest {
protected:
    void OpenChartAndSelectAll() {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 15; ++x)
                picture.setPixel(x, y, qRgb(200, 40, 40));
        OpenPicture(WritePicture(QStringLiteral("piece.png"), picture));
        ASSERT_TRUE(Document().m_pPicture);
        if (Document().m_bPictureEditing) {
            ASSERT_TRUE(RunCommand(kFinishEditing));
        }
        ASSERT_TRUE(RunCommand(kSymbolChart));
        ASSERT_TRUE(Document().m_pStitchImage);
        ASSERT_TRUE(RunCommand(kSelectAll));
        Settle();
    }

    static void Click(QWidget &dialog, int id) {
        auto *button = dialog.findChild<QAbstractButton *>(QString::number(id));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }
};

TEST_F(LibraryE2eTest, ASelectionStoredAsAMotifIsChosenAgainAsTheMotifBrush) {
    ASSERT_TRUE(StartProgram());
    OpenChartAndSelectAll();
    for (int id : {kSelectionByBlackwork, kMotifBrush, kBorder, kSaveAsBlackwork, kSaveAsMotif})
        EXPECT_TRUE(Frame().Commands().State(id).enabled) << id;

    const QString root = PieceLibraryWriteRoot(PieceLibrary::Motif);
    {
        NextModal save(
            [](QWidget &modal) {
                auto *names = modal.findChild<QComboBox *>(QString::number(kSaveNameComboId));
                ASSERT_NE(names, nullptr);
                names->setEditText(QStringLiteral("heart"));
                Click(modal, kIdOk);
            },
            "lacewyn::CSaveBWDlg");
        ASSERT_TRUE(RunCommand(kSaveAsMotif));
    }
    const QString stored = QDir(root).filePath(QStringLiteral("heart.cse"));
    ASSERT_TRUE(QFileInfo(stored).isFile()) << stored.toStdString();

    std::size_t shown = 0;
    QImage grid;
    {
        NextModal choose(
            [&](QWidget &modal) {
                auto &dialog = static_cast<CSelectProjectDlg &>(modal);
                shown = dialog.Grid().ShownItems().size();
                grid = dialog.Grid().viewport()->grab().toImage();
                dialog.Grid().SelectItem(0);
                ASSERT_EQ(dialog.Grid().GetSelectedPath(), stored);
                Click(modal, kIdOk);
            },
            "lacewyn::CSelectProjectDlg");
        ASSERT_TRUE(RunCommand(kMotifBrush));
    }
    EXPECT_EQ(shown, 1u);
    // The thumbnail shows the chart's red in the first item's picture rectangle.
    ASSERT_FALSE(grid.isNull());
    bool red = false;
    for (int y = 6; y < 91 && !red; ++y)
        for (int x = 6; x < 150 && !red; ++x)
            red = qRed(grid.pixel(x, y)) > 150 && qGreen(grid.pixel(x, y)) < 100;
    EXPECT_TRUE(red);
    EXPECT_EQ(Document().m_strMotifPath, stored);
}

} // namespace
} // namespace lacewyn::e2e
