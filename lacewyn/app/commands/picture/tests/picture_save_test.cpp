// Save Picture As through the picture files, checked with ImageMagick against Qt's PNG.
#include "picture_test_fixture.h"

#include "picture_fixtures.h" // RunTool of the picture-file tests

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/picture/picture_command_ids.h>
#include <lacewyn/picture/picture_adjust.h>
#include <lacewyn/startup/program_picture_files.h>

#include <QImage>
#include <QTemporaryDir>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace picture_commands;
using picturefiles::test::RunTool;

// The 24-bit picture upright, as Qt holds it.
QImage ImageOf(const KvWA2000::WA &picture) {
    QImage image(picture.GetW(), picture.GetH(), QImage::Format_RGB888);
    auto access = picture.GetReadAccess();
    for (int y = 0; y < picture.GetH(); ++y) {
        const uint8_t *row = access->GetReadRow(y);
        uint8_t *out = image.scanLine(picture.GetH() - 1 - y);
        for (int x = 0; x < picture.GetW(); ++x) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return image;
}

// The program's picture files, with the save dialog answered by the test.
class AnsweredPictureFiles : public ProgramPictureFiles {
public:
    bool AskSavePicture(QWidget *, QString &path) override {
        // Counts cancelled questions too, so a test can tell a cancelled dialog from one that was
        // never opened. An empty answer stands for cancel.
        ++questions;
        path = answer;
        return !answer.isEmpty();
    }
    QString answer;
    int questions = 0;
};

class PictureSaveTest : public PictureDocTest {
protected:
    PictureSaveTest() { registry.Provide<PictureFileService>(files); }
    QString Path(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    std::shared_ptr<AnsweredPictureFiles> files = std::make_shared<AnsweredPictureFiles>();
    // A reference into files, so it must be declared after it: members are initialised in
    // declaration order.
    QString &answer = files->answer;
};

TEST_F(PictureSaveTest, WritesTheEditedPictureAsPngAndBmpThatImageMagickMatches) {
    ProvideLibrary("rotate-right-90");
    ProvideLibrary("lighter");
    ASSERT_TRUE(table->Run(kStartEditing));
    table->Run(kRotateRight90);
    table->Run(kLighter);
    // The quarter turn swaps the sides: 12 x 8 becomes 8 wide and 12 high, which is the "8x12"
    // expected of identify below.
    ASSERT_EQ(doc->m_pEditedPicture->GetW(), kHeight);
    const QString reference = Path("qt.png");
    // Qt writes the reference straight from the edited picture, bypassing the picture file
    // service, so an error there cannot appear in both files and cancel out.
    ASSERT_TRUE(ImageOf(*doc->m_pEditedPicture).save(reference));
    for (const char *suffix : {"png", "bmp"}) {
        answer = Path(QStringLiteral("saved.") + suffix);
        ASSERT_TRUE(table->Run(kSavePictureAs));
        QByteArray described;
        ASSERT_TRUE(RunTool("identify", {"-format", "%wx%h", answer}, &described)) << suffix;
        EXPECT_EQ(described, QByteArray("8x12")) << suffix;
        QByteArray differing;
        // compare prints the metric on its error stream and exits with 1 when pictures differ.
        EXPECT_TRUE(RunTool("sh", {"-c", "compare -metric AE \"$0\" \"$1\" null: 2>&1", answer, reference},
                            &differing))
            << suffix;
        // The AE metric counts the pixels that differ, so 0 means that the two files agree in
        // every pixel.
        EXPECT_EQ(differing.trimmed(), QByteArray("0")) << suffix;
    }
    // Neither save may leave a file whose name starts with a tilde beside its result, hidden ones
    // included.
    EXPECT_TRUE(QDir(folder.path()).entryList({"~*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(PictureSaveTest, OutsideEditingTheProjectPictureIsSavedAndCancelWritesNothing) {
    answer = Path("project.png");
    ASSERT_TRUE(table->Run(kSavePictureAs));
    const QImage saved(answer);
    // QImage equality takes the format into account, and a loaded PNG may come back in another
    // one, so it is converted first.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB888), ImageOf(*doc->m_pPicture));

    // From here the dialog is cancelled: the command still counts as run and the question is
    // asked, but project.png stays the only file.
    answer.clear();
    ASSERT_TRUE(table->Run(kSavePictureAs));
    EXPECT_EQ(files->questions, 2);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"project.png"});

    doc->m_pPicture = nullptr;
    EXPECT_FALSE(table->State(kSavePictureAs).enabled);
    // Called directly, past the table's disabled state, to show that the command itself stops
    // before asking when there is no picture.
    commands->SavePictureAs();
    EXPECT_EQ(files->questions, 2) << "without a picture nothing is asked";
}

} // namespace
} // namespace lacewyn
