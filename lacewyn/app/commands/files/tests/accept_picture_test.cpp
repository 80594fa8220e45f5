// The picture a TWAIN transfer delivers: a packed DIB from outside the program and a file the
// event owns.
#include "doc/doc_fixtures.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/files/file_command_ids.h>
#include <lacewyn/commands/files/file_commands.h>
#include <lacewyn/commands/service_registry.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>
#include <functional>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace file_commands;

// The defaults describe a valid 3 x 2 picture in 24-bit colour. A test changes one field to get a
// variant or to spoil it.
struct DibHeader {
    int32_t width = 3;
    int32_t height = 2; // negative: top-down rows
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    int headerSize = 40;
};

// A packed DIB whose pixel (x, y), y counted from the bottom, is rgb(x, y); rowsKept cuts the bits.
QByteArray PackedDib(const DibHeader &h, const std::function<std::array<uint8_t, 3>(int, int)> &rgb,
                     int rowsKept = -1) {
    // Filled with zeros, so fields that are not set below read as 0.
    QByteArray dib(h.headerSize, '\0');
    auto put32 = [&](int offset, uint32_t v) { qToLittleEndian(v, dib.data() + offset); };
    auto put16 = [&](int offset, uint16_t v) { qToLittleEndian(v, dib.data() + offset); };
    put32(0, static_cast<uint32_t>(h.headerSize));
    // A field is written if the header is long enough to hold it: the bit count ends at byte 16
    // and the compression at byte 20. A 12-byte header gets its size alone.
    if (h.headerSize >= 16) {
        put32(4, static_cast<uint32_t>(h.width));
        put32(8, static_cast<uint32_t>(h.height));
        put16(12, 1);
        put16(14, h.bitCount);
    }
    if (h.headerSize >= 20)
        put32(16, h.compression);
    // Rows are padded to a multiple of four bytes: 3 pixels take 9 bytes, which (9 + 3) / 4 * 4
    // rounds up to 12. The pixels take three bytes whatever bitCount says.
    const int rows = std::abs(h.height), stride = (h.width * 3 + 3) / 4 * 4;
    for (int stored = 0; stored < rows && (rowsKept < 0 || stored < rowsKept); ++stored) {
        // With a positive height the first stored row is the bottom one, y = 0. With height -2 the
        // first stored row is y = 1, the top.
        const int y = h.height > 0 ? stored : rows - 1 - stored;
        QByteArray row(stride, '\0');
        for (int x = 0; x < h.width; ++x) {
            const auto [r, g, b] = rgb(x, y);
            // A DIB stores blue first, then green and red.
            row[3 * x] = static_cast<char>(b);
            row[3 * x + 1] = static_cast<char>(g);
            row[3 * x + 2] = static_cast<char>(r);
        }
        dib += row;
    }
    return dib;
}

// Red depends on both x and y, green on y and blue on x, so a flipped, mirrored or colour-swapped
// picture cannot pass. Pixel (2, 1) is 91, 150, 14.
std::array<uint8_t, 3> Asymmetric(int x, int y) {
    return {static_cast<uint8_t>(10 + x * 40 + y), static_cast<uint8_t>(200 - 50 * y),
            static_cast<uint8_t>(7 * x)};
}

class AcceptPictureTest : public DocTest {
protected:
    // Starts from a named, modified project with a chart, so a change to any of these shows. The
    // callback reads saveAnswer when it is called, so a test can set it after construction. The
    // registry stays empty, as accepting a picture asks for no service.
    AcceptPictureTest() {
        doc = NewChart(4, 3);
        doc->SetPathName(QStringLiteral("/projects/rose.cse"));
        doc->SetModifiedFlag(true);
        chart = doc->m_pStitchImage.get();
        temporary = folder.filePath(QStringLiteral("transfer.bmp"));
        QFile file(temporary);
        file.open(QIODevice::WriteOnly);
        file.write("scan");
        file.close();
        commands = std::make_unique<FileCommands>(
            *doc, services,
            FileCommandHost{.saveModified = [this] { return saveAnswer; },
                            .postCommand = [this](int id) { posted.push_back(id); }});
    }

    void ExpectUnchanged() {
        // Compares the address: the very same chart must still be there, not an equal one.
        EXPECT_EQ(doc->m_pStitchImage.get(), chart);
        EXPECT_FALSE(doc->m_pPicture);
        EXPECT_EQ(doc->GetPathName(), QStringLiteral("/projects/rose.cse"));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_STITCHES);
    }

    QTemporaryDir folder;
    QString temporary;
    ServiceRegistry services;
    std::unique_ptr<CLacewyn40Doc> doc;
    KvWA2000::WA *chart = nullptr;
    bool saveAnswer = true;
    std::vector<int> posted;
    std::unique_ptr<FileCommands> commands;
};

TEST_F(AcceptPictureTest, ABottomUpDibBecomesTheScannedPictureAndItsFileGoes) {
    // Both row orders must give the same picture, since PackedDib and the checks count y from the
    // bottom.
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        // Cleared so that the second round cannot pass on the picture of the first.
        doc->m_pPicture = nullptr;
        // Creates the file again, as the first round has removed it; the temporary QFile closes at
        // the end of the statement.
        QFile(temporary).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QFile::exists(temporary));
        const QByteArray dib = PackedDib({.height = topDown ? -2 : 2}, Asymmetric);

        EXPECT_EQ(commands->AcceptPicture(dib, temporary), 1);

        ASSERT_TRUE(doc->m_pPicture);
        EXPECT_EQ(doc->m_nPictureOrigin, PICTURE_FROM_TWAIN);
        EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_PICTURE);
        EXPECT_FALSE(doc->m_pStitchImage);
        EXPECT_EQ(doc->GetLayerCount(), 0);
        EXPECT_TRUE(doc->GetPathName().isEmpty());
        EXPECT_FALSE(doc->IsModified());
        ASSERT_EQ(doc->m_pPicture->GetW(), 3);
        ASSERT_EQ(doc->m_pPicture->GetH(), 2);
        for (int y = 0; y < 2; ++y) {
            // Row 0 of the work area is the bottom row, matching y in Asymmetric.
            const uint8_t *row = doc->m_pPicture->GetAccess()->GetReadRow(y);
            for (int x = 0; x < 3; ++x) {
                const auto [r, g, b] = Asymmetric(x, y);
                EXPECT_EQ(row[3 * x], b) << x << "," << y;
                EXPECT_EQ(row[3 * x + 1], g) << x << "," << y;
                EXPECT_EQ(row[3 * x + 2], r) << x << "," << y;
            }
        }
        EXPECT_FALSE(QFile::exists(temporary));
    }
    // The standard look starts editing the picture at once; no wizard was waiting.
    EXPECT_EQ(ui.commands.back(), kStartEditing);
    EXPECT_TRUE(posted.empty());
}

TEST_F(AcceptPictureTest, ABadDibChangesNothingAndItsFileStillGoes) {
    // Each case breaks one thing. "rows cut off" holds 12 of its 24 pixel bytes. "huge height"
    // claims 0x7fffffff rows of 12 bytes, about 25.8 thousand million bytes and more than 32 bits
    // can count, but brings two rows.
    const struct {
        const char *name;
        QByteArray dib;
    } cases[] = {
        {"failed transfer", QByteArray()},
        {"short header", PackedDib({.headerSize = 12}, Asymmetric).left(10)},
        {"zero width", PackedDib({.width = 0}, Asymmetric)},
        {"rows cut off", PackedDib({}, Asymmetric, 1)},
        {"huge height", PackedDib({.height = 0x7fffffff}, Asymmetric, 2)},
        {"odd bit count", PackedDib({.bitCount = 7}, Asymmetric)},
        {"compressed", PackedDib({.compression = 1}, Asymmetric)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile(temporary).open(QIODevice::WriteOnly);
        EXPECT_EQ(commands->AcceptPicture(c.dib, temporary), 0);
        // Checked after every case, so each one starts from the untouched project.
        ExpectUnchanged();
        EXPECT_FALSE(QFile::exists(temporary));
    }
    EXPECT_TRUE(posted.empty());
}

TEST_F(AcceptPictureTest, CancellingTheSaveQuestionKeepsTheProjectAndRemovesTheFile) {
    // The DIB is a good one, so the 0 can come from the cancelled question alone.
    saveAnswer = false;
    EXPECT_EQ(commands->AcceptPicture(PackedDib({}, Asymmetric), temporary), 0);
    ExpectUnchanged();
    EXPECT_FALSE(QFile::exists(temporary));
}

TEST_F(AcceptPictureTest, AWaitingWizardIsContinuedAfterThePicture) {
    doc->m_bContinueWizard = 1;
    // The empty name stands for a transfer without a file: there is nothing to delete, and the
    // picture is taken all the same.
    EXPECT_EQ(commands->AcceptPicture(PackedDib({}, Asymmetric), QString()), 1);
    // The whole list is compared, so the wizard must be continued exactly once and nothing else
    // posted.
    EXPECT_EQ(posted, std::vector<int>{kContinueWizard});
}

} // namespace
} // namespace lacewyn
