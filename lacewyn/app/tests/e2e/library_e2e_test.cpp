// The stored-piece library as a user meets it: a selection stored as a motif through the save
// dialog, then chosen again from the chooser's thumbnail grid as the motif brush.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/clipboard/piece_library.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/input/library/library_dialogs.h>
#include <lacewyn/input/library/thumbnail_cache.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace lacewyn::e2e {
namespace {

class LibraryE2eTest : public ProgramTest {
protected:
    void OpenChartAndSelectAll() {
        OpenChart();
        ASSERT_TRUE(RunCommand(kSelectAll));
        Settle();
    }

    // Opens the motif chooser and cancels it, as a user looking and changing their mind.
    void LookAtTheMotifs() {
        NextModal choose([](QWidget &modal) { Click(modal, kIdCancel); }, "lacewyn::CSelectProjectDlg");
        RunCommand(kMotifBrush);
        EXPECT_TRUE(choose.Answered());
    }

    // The cache file's bytes and inode: the atomic rewrite puts a new file in place.
    static std::pair<QByteArray, ino_t> CacheStamp() {
        const QString path = LibraryCachePath();
        QFile file(path);
        struct stat status {};
        if (!file.open(QIODevice::ReadOnly) || ::stat(QFile::encodeName(path).constData(), &status) != 0)
            return {};
        return {file.readAll(), status.st_ino};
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

TEST_F(LibraryE2eTest, LookingAtAnUnchangedLibraryLeavesItsThumbnailCacheAsItWas) {
    ASSERT_TRUE(StartProgram());
    OpenChartAndSelectAll();
    {
        NextModal save(
            [](QWidget &modal) {
                auto *names = modal.findChild<QComboBox *>(QString::number(kSaveNameComboId));
                ASSERT_NE(names, nullptr);
                names->setEditText(QStringLiteral("star"));
                Click(modal, kIdOk);
            },
            "lacewyn::CSaveBWDlg");
        ASSERT_TRUE(RunCommand(kSaveAsMotif));
    }
    LookAtTheMotifs(); // the new piece's thumbnail goes into the cache
    const auto written = CacheStamp();
    ASSERT_FALSE(written.first.isEmpty());
    LookAtTheMotifs();
    EXPECT_EQ(CacheStamp(), written);
}

} // namespace
} // namespace lacewyn::e2e
