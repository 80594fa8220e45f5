// Pastes blobs that another program could have put on the clipboard: every truncation of a real
// blob, an empty one, garbage and the project reader's corrupt corpus. Each must be refused with
// a message, leaving the document's saved bytes, its layers and its undo depth as they were.
#include "clipboard_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/clipboard/clipboard_command_ids.h>

#include <QDir>
#include <QFile>

#include <random>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace clipboard_commands;

class ClipboardBlobReplayTest : public ClipboardTest {
protected:
    void ExpectRefused(const QByteArray &blob, const std::string &what) {
        const QByteArray saved = ProjectBytes(*doc);
        const int layers = doc->GetLayerCount(), depth = UndoDepth(*doc);
        const qsizetype messages = ui.texts.size();
        PutOnClipboard(blob);
        EXPECT_TRUE(commands->Run(kPaste));
        EXPECT_EQ(ui.texts.size(), messages + 1) << what;
        EXPECT_EQ(doc->GetLayerCount(), layers) << what;
        EXPECT_EQ(UndoDepth(*doc), depth) << what;
        EXPECT_EQ(ProjectBytes(*doc), saved) << what;
    }
};

TEST_F(ClipboardBlobReplayTest, EveryTruncationOfABlobIsRefused) {
    Open();
    StitchBase(QRect(2, 2, 6, 5));
    Select(3, 3, 4, 3);
    const QByteArray blob = WriteSelectionBlob(*doc);
    ASSERT_GT(blob.size(), 16);
    for (qsizetype length = 0; length < blob.size(); ++length)
        ExpectRefused(blob.left(length), "length " + std::to_string(length));
    // The whole blob still pastes.
    PutOnClipboard(blob);
    commands->Run(kPaste);
    EXPECT_EQ(doc->GetLayerCount(), 4);
}

TEST_F(ClipboardBlobReplayTest, GarbageIsRefused) {
    Open();
    std::mt19937 random(20261217);
    for (int round = 0; round < 64; ++round) {
        QByteArray garbage(static_cast<qsizetype>(1 + random() % 300), Qt::Uninitialized);
        for (char &byte : garbage)
            byte = static_cast<char>(random());
        if (round % 2)
            garbage.prepend(QByteArray("\x09LACEWYN40", 10)); // a plausible start
        ExpectRefused(garbage, "round " + std::to_string(round));
    }
}

TEST_F(ClipboardBlobReplayTest, TheProjectReadersCorruptCorpusIsRefused) {
    Open();
    const QDir corpus(QStringLiteral(LACEWYN_FUZZ_CORPUS "/corrupt"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ExpectRefused(file.readAll(), name.toStdString());
    }
}

} // namespace
} // namespace lacewyn
