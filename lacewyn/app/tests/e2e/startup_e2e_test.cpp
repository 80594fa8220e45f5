// The program as a user starts it: the first start's look question, the main window, and a
// picture and a project opened through their commands and file dialogs.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/dialogkit/splash_wnd.h>
#include <lacewyn/dialogs/interface_dlg.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/frame/first_frame_pictures.h>
#include <lacewyn/services/resource_modules.h>
#include <lacewyn/shellutil/image_metadata.h>
#include <lacewyn/update/update_fetch.h>
#include <platform/testing/mapped_libraries.h>

#include <QProcess>
#include <QStandardPaths>

#include <atomic>

namespace lacewyn::e2e {
namespace {

// Each case starts the program anew with no look given, so the question has to come. A click on
// the graphical button must end as kSkinnedLook in the options, a click on the standard one as
// kStandardLook.
TEST_F(ProgramTest, TheFirstStartAsksForTheLookAndShowsTheMainWindowInIt) {
    const struct {
        const char *name;
        bool graphical;
        int look;
    } cases[] = {{"graphical", true, kSkinnedLook}, {"standard", false, kStandardLook}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The answer has to be in place before StartProgram, because the question is asked
            // while that call is still running. Its scope closes with the start, so it covers no
            // later dialog.
            NextModal answer(
                [&c](QWidget &modal) {
                    auto &dialog = static_cast<CInterfaceDlg &>(modal);
                    (c.graphical ? dialog.GraphicalButton() : dialog.StandardButton()).click();
                    // The click only picks the look; accepting by name afterwards closes the
                    // dialog with that pick.
                    QMetaObject::invokeMethod(&modal, "accept");
                },
                "lacewyn::CInterfaceDlg");
            ASSERT_TRUE(StartProgram({QStringLiteral("-nologo")}, std::nullopt));
        }
        EXPECT_EQ(Context().Options().winInterface, c.look);
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_TRUE(Frame().windowTitle().contains(QStringLiteral("Lacewyn")))
            << Frame().windowTitle().toStdString();
        EXPECT_TRUE(View().isVisible());
        EXPECT_TRUE(Frame().Commands().State(kNewProject).enabled);
        // The second case needs a fresh start, so the first program ends inside the loop.
        EndProgram();
    }
}

TEST_F(ProgramTest, CancellingTheFirstLookQuestionEndsTheStart) {
    NextModal answer([](QWidget &modal) { QMetaObject::invokeMethod(&modal, "reject"); },
                     "lacewyn::CInterfaceDlg");
    // A refused question makes the start itself fail, and no main frame may be left behind.
    EXPECT_FALSE(StartProgram({QStringLiteral("-nologo")}, std::nullopt));
    EXPECT_EQ(Program().Frame(), nullptr);
}

TEST_F(ProgramTest, TheStartMapsNoLibraryOnlyALaterFeatureNeeds) {
    // Both tools only build the test file. Without them the test is skipped before any program
    // starts.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    const QString tiffset = QStandardPaths::findExecutable(QStringLiteral("tiffset"));
    if (convert.isEmpty() || tiffset.isEmpty())
        GTEST_SKIP() << "ImageMagick and libtiff-tools are needed";
    ASSERT_TRUE(StartProgram({}, kSkinnedLook));
    EXPECT_TRUE(Frame().isVisible());
    // This has to come before the feature calls below, since those bring the libraries into the
    // process.
    for (const char *library : {"libQt6Network.so", "libtiff.so", "/imageformats/", "libwebp.so"})
        EXPECT_FALSE(platform::testing::IsMapped(library)) << library;

    // Each feature loads what it needs when it runs.
    const QString tif = TestFile(QStringLiteral("described.tif"));
    ASSERT_EQ(QProcess::execute(convert, {"-size", "3x3", "xc:green", "-compress", "none", tif}), 0);
    // Tag 270 is TIFF's ImageDescription, the text GetImageDescription must return.
    ASSERT_EQ(QProcess::execute(tiffset, {"-s", "270", "Meadow", tif}), 0);
    EXPECT_EQ(GetImageDescription(tif).toStdString(), "Meadow");
    EXPECT_TRUE(platform::testing::IsMapped("libtiff.so"));
    // It stays false, so the fetch below cannot fail because of an abort.
    const std::atomic<bool> abort{false};
    // The fetch is expected to fail on the local port. The attempt alone is enough to bring in the
    // network library.
    EXPECT_FALSE(FetchUpdateReply(
        {QStringLiteral("127.0.0.1:1"), QStringLiteral("Lacewyn"), QStringLiteral("4.5"), 2000, 3000},
        abort));
    EXPECT_TRUE(platform::testing::IsMapped("libQt6Network.so"));
}

TEST_F(ProgramTest, TheStartShowsTheSplashAndTheBarsPicturesAsDecodedOnTheSpot) {
    for (const int look : {kSkinnedLook, kStandardLook}) {
        SCOPED_TRACE(look);
        // There is no -nologo here, because the splash window is compared below. The start also
        // comes before the direct modules, which take their folder and graphic mode from the
        // running program.
        ASSERT_TRUE(StartProgram({}, look));
        // Decoded here, on this thread, by modules of their own.
        ResourceModules direct(Context().Folders().program, QStringLiteral("lacewyn"),
                               Context().Options().graphicMode);
        direct.SelectInterfaceResources();
        CSplashWnd *splash = CSplashWnd::Instance();
        ASSERT_NE(splash, nullptr);
        // QImage's comparison also looks at the pixel format, so both sides are brought to RGB32
        // first.
        EXPECT_EQ(splash->grab().toImage().convertToFormat(QImage::Format_RGB32),
                  direct.LoadBitmap(kSplashBitmapId).toImage().convertToFormat(QImage::Format_RGB32));
        // These are compared without conversion, so format and pixels must both agree; the id
        // tells which picture differs.
        for (const int id : kFirstFramePictures)
            EXPECT_EQ(Context().LoadSkinBitmap(id).toImage(), direct.LoadBitmap(id).toImage()) << id;
        EndProgram();
    }
}

TEST_F(ProgramTest, APictureOpensThroughLoadPicture) {
    ASSERT_TRUE(StartProgram());
    // The sides differ, so a swapped width and height would fail the checks below.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    OpenPicture(WritePicture(QStringLiteral("plain.png"), picture));
    ASSERT_TRUE(Document().m_pPicture);
    EXPECT_EQ(Document().m_pPicture->GetW(), 40);
    EXPECT_EQ(Document().m_pPicture->GetH(), 30);
    EXPECT_EQ(Document().m_strPicturePath, TestFile(QStringLiteral("plain.png")));
}

TEST_F(ProgramTest, AProjectOpensThroughOpenProject) {
    ASSERT_TRUE(StartProgram());
    const QString path = TestFile(QStringLiteral("saved.cse"));
    {
        // A default document is enough, as only the path is checked after opening. It is gone
        // before the program reads the file.
        CLacewyn40Doc project;
        ASSERT_NO_THROW(SaveProjectFile(project, path));
    }
    OpenProject(path);
    EXPECT_EQ(Document().GetPathName(), path);
}

} // namespace
} // namespace lacewyn::e2e
