/*
 * Checks the calls that describe an image file and the dialogs that show the description, mostly
 * against a scripted reader and once against the real TIFF reader. The scripted reader gives image
 * i a width of 10 + i, so a width or a "2 / 3" field tells which image was described. The show
 * calls block while their dialog is open, so a ModalAnswers with the replies is set up beforehand.
 * Its steps copy texts into locals, which are compared after the call has returned.
 */
#include "modal_answers.h"
#include "support/test_support.h"

#include <imgxio/imgxio.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>

namespace imgxio::test {
namespace {

std::string FieldOf(QWidget *dialog, const char *id) {
    auto *label = dialog->findChild<QLabel *>(id);
    return label ? label->text().toStdString() : "<none>";
}

// A missing button ends this helper with a recorded failure, but the calling step carries on.
// Button "1" confirms a dialog and "2" cancels it.
void Press(QWidget *dialog, const char *id) {
    auto *button = dialog->findChild<QPushButton *>(id);
    ASSERT_TRUE(button) << id;
    button->click();
}

// A scripted reader of three images described by their index.
struct ThreeImages {
    ThreeImages() {
        m->info.capabilities |= kConvMultiImage;
        m->imageCount = [](int *count, int *firstOnly) {
            *count = 3;
            *firstOnly = firstOnlyFlag;
            return 0;
        };
        m->imageInfo = [](int image, ConvImageInfo *info) {
            std::strcpy(info->formatName, "Alpha");
            info->width = 10 + image;
            info->height = 20;
            info->colorKind = kColorRgb;
            info->bitsPerPixel = 24;
            info->resolutionUnit = 2;
            info->xResolution = info->yResolution = 300;
            info->hasDetails = 1;
            return 0;
        };
        dir = UseConverters({m.Path()});
        file = dir + "/pic.alpha";
        WriteText(file, "x");
    }
    // The flag is static because the imageCount callback captures nothing. It is cleared here so
    // that the next test starts with the normal behaviour.
    ~ThreeImages() { firstOnlyFlag = 0; }
    static inline int firstOnlyFlag = 0;
    ScriptedModule m{"scripted_alpha"};
    std::string dir, file;
};

TEST(FileInfo, GetFileInfoDescribesTheFirstImageWhateverItIsAsked) {
    ThreeImages s;
    ConvImageInfo info{};
    // Image 2 is asked for, yet width 10 and index 0 show that image 0 was described.
    // DescribeImage below does honour the index and returns 12.
    ASSERT_EQ(ImExp_GetFileInfo(&info, s.file.data(), 2), 1);
    EXPECT_EQ(info.width, 10);
    EXPECT_EQ(info.imageCount, 3);
    EXPECT_EQ(info.imageIndex, 0);
    EXPECT_STREQ(info.fileTitle, "pic.alpha");
    EXPECT_STREQ(info.formatName, "Alpha");
    ASSERT_TRUE(DescribeImage(s.file.c_str(), 2, &info));
    EXPECT_EQ(info.width, 12);
    // Index 7 is outside the three images, so the description falls back to the first instead of
    // failing.
    ASSERT_TRUE(DescribeImage(s.file.c_str(), 7, &info));
    EXPECT_EQ(info.width, 10);
}

TEST(FileInfo, TitlesFitTheirFieldOnWholeCharacters) {
    ThreeImages s;
    // "Ä" is two bytes in UTF-8 and one unit in UTF-16.
    std::string name = "\xC3\x84";
    for (int i = 0; i < 70; ++i)
        name += "\xC3\xA9";
    name += ".alpha";
    const std::string path = s.dir + "/" + name;
    WriteText(path, "x");
    ConvImageInfo info{};
    ASSERT_EQ(ImExp_GetFileInfo(&info, const_cast<char *>(path.c_str()), 0), 1);
    // The title has 2 + 140 + 6 = 148 bytes and is cut to 126, which is 63 whole two-byte
    // characters. One byte more would leave half a character at the end.
    EXPECT_EQ(std::strlen(info.fileTitle), 126u);
    EXPECT_EQ(std::string(info.fileTitle, 4), "\xC3\x84\xC3\xA9");

    const std::wstring wide = QString::fromStdString(path).toStdWString();
    ASSERT_EQ(ImExp_GetFileInfoW(&info, wide.c_str(), 0), 1);
    // The wide call stores UTF-16 units in the same char field, so they are copied out before
    // being read. Of 77 units, 63 are kept and the last slot holds the terminator.
    char16_t units[64];
    std::memcpy(units, info.fileTitle, sizeof units);
    EXPECT_EQ(units[0], u'\u00C4');
    EXPECT_EQ(units[1], u'\u00E9');
    EXPECT_EQ(units[62], u'\u00E9');
    EXPECT_EQ(units[63], 0);
    EXPECT_EQ(info.width, 10);
}

TEST(FileInfo, FailuresAreReportedWithTheirNames) {
    ScriptedModule m("scripted_alpha");
    const std::string dir = UseConverters({m.Path()});
    WriteText(dir + "/x.unknown", "x");
    // The reader turns down whatever it is shown, so an existing file ends up with no format.
    m->check = [](IOStream *) { return 0; };
    CapturedReports reports;
    ConvImageInfo info{};
    std::string missing = dir + "/missing.alpha", unknown = dir + "/x.unknown";
    // GetFileInfo fails quietly, returning 0 without a report. The three show calls below add one
    // report each.
    EXPECT_EQ(ImExp_GetFileInfo(&info, missing.data(), 0), 0);
    EXPECT_TRUE(reports.entries.empty());
    EXPECT_EQ(ImExp_ShowFileInfo(nullptr, missing.data(), 0), 0);
    EXPECT_EQ(ImExp_ShowFileInfo(nullptr, unknown.data(), 0), 0);
    const std::wstring wide = QString::fromStdString(unknown).toStdWString();
    EXPECT_EQ(ImExp_ShowFileInfoW(nullptr, wide.c_str(), 0), 0);
    ASSERT_EQ(reports.entries.size(), 3u);
    EXPECT_EQ(reports.entries[0].code, 6);
    EXPECT_EQ(reports.entries[0].text, "Cannot open file missing.alpha");
    EXPECT_EQ(reports.entries[1].code, 3);
    EXPECT_EQ(reports.entries[1].text, "Unknown image file format x.unknown");
    // The wide call's report ends after the blank and carries no file name.
    EXPECT_EQ(reports.entries[2].text, "Unknown image file format ");
}

TEST(FileInfo, FirstOnlyFilesAreDescribedWithoutAsking) {
    ThreeImages s;
    // The reader still counts three images but says that just the first can be used. An index of
    // -1 then skips the question, and the first window is already the description.
    ThreeImages::firstOnlyFlag = 1;
    std::string images, dimensions;
    ModalAnswers answers({[&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), "dialog100");
        images = FieldOf(dialog, "102");
        dimensions = FieldOf(dialog, "103");
        Press(dialog, "1");
    }});
    EXPECT_EQ(ImExp_ShowFileInfo(nullptr, s.file.data(), -1), 1);
    EXPECT_EQ(images, "1 / 3");
    EXPECT_EQ(dimensions, "10 X 20");
}

TEST(FileInfo, TheChosenImageIsDescribedAndDetailsReachTheReader) {
    ThreeImages s;
    std::string warning, images, resolution;
    bool detailsEnabled = false;
    auto enter = [](QWidget *dialog, const char *text) {
        dialog->findChild<QLineEdit *>("102")->setText(text);
        Press(dialog, "1");
    };
    // Three windows are expected in turn: the image question, the warning about a number out of
    // range, and the description.
    ModalAnswers answers({
        [&](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), "dialog101");
            EXPECT_EQ(dialog->findChild<QLineEdit *>("102")->text(), "1");
            EXPECT_EQ(dialog->findChild<QLineEdit *>("102")->maxLength(), 5);
            // The entry is made from a fresh timer so that this step can return first. The click
            // opens the warning in a nested event loop, and the timer of ModalAnswers does not
            // fire again while its own handler is running.
            QTimer::singleShot(0, dialog, [=] { enter(dialog, "4"); });
        },
        [&](QWidget *box) {
            warning = qobject_cast<QMessageBox *>(box)->text().toStdString();
            QTimer::singleShot(0, box, [=] {
                qobject_cast<QMessageBox *>(box)->accept();
                // Once the warning is gone, the question is the active modal window again.
                // ModalAnswers has already seen it and gives it no further step, so the valid
                // number has to be entered from here.
                QTimer::singleShot(0, [=] { enter(QApplication::activeModalWidget(), "2"); });
            });
        },
        [&](QWidget *dialog) {
            images = FieldOf(dialog, "102");
            resolution = FieldOf(dialog, "106");
            auto *details = dialog->findChild<QPushButton *>("116");
            // The button is enabled because the reader set hasDetails. The click must reach the
            // reader once, as showDetailsCalls confirms.
            detailsEnabled = details->isEnabled();
            details->click();
            Press(dialog, "1");
        },
    });
    EXPECT_EQ(ImExp_ShowFileInfo(nullptr, s.file.data(), -1), 1);
    EXPECT_EQ(warning, "Illegal number entered.");
    EXPECT_EQ(images, "2 / 3");
    EXPECT_EQ(resolution, "300 X 300 dot/inch");
    EXPECT_TRUE(detailsEnabled);
    EXPECT_EQ(s.m->showDetailsCalls, 1);
}

TEST(FileInfo, CancellingTheImageChoiceShowsNothing) {
    ThreeImages s;
    // There is a single step because no description may follow a cancelled question.
    ModalAnswers answers({[&](QWidget *dialog) { Press(dialog, "2"); }});
    EXPECT_EQ(ImExp_ShowFileInfo(nullptr, s.file.data(), -1), 0);
}

TEST(FileInfo, RdtifDescribesEachPageOfAConvertTiff) {
    const std::string dir = UseConverters({BinDir() + "/rdtif.so"});
    const std::string file = dir + "/m.tif";
    // Writes three uncompressed pages, and empty output from the shell means that it worked.
    // Unequal sides would expose swapped width and height.
    ASSERT_EQ(
        RunShell("convert -size 173x91 xc:red xc:green xc:blue -type TrueColor -depth 8 -compress None " +
                 file),
        "");
    ConvImageInfo info{};
    // Indexes count from 0 while the field counts from 1, so index 1 reads "2 / 3".
    ASSERT_TRUE(DescribeImage(file.c_str(), 1, &info));
    const auto fields = ImageInfoFields(info);
    EXPECT_EQ(fields[1].text, "TIFF");
    EXPECT_EQ(fields[2].text, "2 / 3");
    EXPECT_EQ(fields[3].text, "173 X 91");
    EXPECT_EQ(fields[4].text, "RGB");
    // 24 bits per pixel give 2 to the power 24 colours, printed with grouped digits.
    EXPECT_EQ(fields[5].text, "16,777,216");
    EXPECT_EQ(fields[7].text, "Uncompressed");
    EXPECT_EQ(info.hasDetails, 1);
}

} // namespace
} // namespace imgxio::test
