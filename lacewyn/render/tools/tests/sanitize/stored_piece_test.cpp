// Stored pieces (blackwork and motifs) read from damaged files.
#include "../tools_fixture.h"

#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/tools/edit_tool.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace lacewyn {
namespace {

using namespace testing_support;

// The fixture is built anew for each test, so the folder never holds files from another one.
class StoredPieceTest : public ToolsTest {
protected:
    // A valid project holding a 4 x 4 chart with one back stitch.
    QByteArray PieceBytes() {
        auto piece = NewChart(4, 4);
        for (auto &layer : piece->m_layers)
            layer->backStitches.AddUnique(
                std::make_unique<CBackStitch>(0, 0, 1, 1, 0, 1, &piece->m_params.flosses));
        // The stitches were added to the layers directly, so the composed image is rebuilt before
        // the project is written.
        piece->RebuildStitchImage();
        QBuffer whole;
        whole.open(QIODevice::WriteOnly);
        WriteProject(*piece, whole);
        return whole.data();
    }
    QString Write(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        // Closed by its destructor on return, which flushes the bytes before the caller uses the
        // path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

// Each of the four bad files has to fail with one message and leave undo list and stitches as they
// were; the uncut bytes then succeed.
TEST_F(StoredPieceTest, BlackworkFillReadsThePieceBeforeChangingAnything) {
    const QByteArray bytes = PieceBytes();
    const QString bad[] = {Write("cut.cse", bytes.left(bytes.size() / 2)), Write("empty.cse", {}),
                           Write("noise.cse", QByteArray(300, '\x5a')), dir.filePath("missing.cse")};
    for (const QString &path : bad) {
        EXPECT_FALSE(tools.FillSelectionWithProject(path, 0)) << path.toStdString();
        EXPECT_EQ(UndoDepth(*doc), 0);
        EXPECT_EQ(Base().backStitches.GetSize(), 0);
    }
    EXPECT_EQ(ui.texts.size(), 4);
    EXPECT_TRUE(tools.FillSelectionWithProject(Write("piece.cse", bytes), 0));
    EXPECT_EQ(UndoDepth(*doc), 1);
    EXPECT_GT(Base().backStitches.GetSize(), 0);
}

TEST_F(StoredPieceTest, AMotifThatCannotBeReadLeavesTheToolAlone) {
    const QByteArray bytes = PieceBytes();
    doc->m_nTool = TOOL_PEN;
    // Just the last 7 bytes are missing, so the tool may change only once the piece has been read
    // to its end.
    EXPECT_FALSE(tools.ChooseMotif(Write("cut.cse", bytes.left(bytes.size() - 7)), 1));
    EXPECT_EQ(doc->m_nTool, TOOL_PEN);
    EXPECT_EQ(ui.texts.size(), 1);
    EXPECT_TRUE(tools.ChooseMotif(Write("motif.cse", bytes), 1));
    EXPECT_EQ(doc->m_nTool, TOOL_MOTIF_STAMP);
    // The width comes from the 4 x 4 chart that PieceBytes wrote.
    EXPECT_EQ(tools.Motif().width, 4);
}

} // namespace
} // namespace lacewyn
