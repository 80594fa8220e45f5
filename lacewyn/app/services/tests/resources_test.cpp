/*
 * Copies small test libraries into a temporary program folder and checks which module answers for
 * a string or bitmap id. Strings come from the language library before the program, bitmaps from
 * the selected skin library, then the language library, then the program. The answering module is
 * told by the colour of the picture. Libraries have to be installed before a ResourceModules is
 * built on the folder.
 */
#include "services_test_support.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/services/program_strings.h>
#include <lacewyn/services/resource_modules.h>
#include <platform/testing/mapped_libraries.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// The picture colours of the language library, the skin library and the program itself.
const QColor kLocres(Qt::red), kLangres(Qt::blue), kProgram(Qt::darkGreen);

// Looks at the top left pixel alone. A null pixmap gives an invalid colour, which equals none of
// the three above, so a missing picture fails a comparison instead of being read.
QColor Colour(const QPixmap &pixmap) {
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(0, 0);
}

class ResourcesTest : public ::testing::Test {
protected:
    // QPixmap needs a running GUI application, so it is created before any test body loads a
    // picture.
    ResourcesTest() { test::GuiApp(); }
    // Puts the test libraries into the program folder under the names the program looks for.
    void Install(bool locres, bool langres) {
        if (locres) {
            // QFile::copy does not overwrite, so a second Install into the same folder would fail.
            ASSERT_TRUE(QFile::copy(LACEWYN_BIN_DIR "/test_locres.so", folder_ + "lacewynlocres.so"));
        }
        if (langres) {
            ASSERT_TRUE(QFile::copy(LACEWYN_BIN_DIR "/test_langres.so", folder_ + "langres.so"));
        }
    }

    QTemporaryDir dir_;
    // Built from dir_, which therefore has to be declared first.
    QString folder_ = dir_.path() + "/";
};

TEST(ProgramStringsTest, SortedAndLookedUp) {
    const auto strings = ProgramStrings();
    EXPECT_TRUE(platform::IsStrictlySorted(strings));
    EXPECT_STREQ(platform::FindModuleString(strings, 57344), "Korvane Lacewyn 4.5");
    EXPECT_STREQ(platform::FindModuleString(strings, 129), "Stitch Projects");
    // The raw lookup tells an unknown id by a null pointer, while ResourceModules::LoadString
    // answers with an empty text.
    EXPECT_EQ(platform::FindModuleString(strings, 1), nullptr);
}

TEST_F(ResourcesTest, WithoutLibrariesTheProgramAnswers) {
    ResourceModules modules(folder_, "lacewyn", 1);
    EXPECT_FALSE(modules.HasLanguageLibrary());
    EXPECT_FALSE(modules.HasSkinLibrary());
    EXPECT_EQ(modules.LoadString(129), "Stitch Projects");
    EXPECT_EQ(modules.LoadString(9001), "");
    // Selecting the interface resources without a skin library is allowed and leaves the program's
    // pictures in place.
    modules.SelectInterfaceResources();
    EXPECT_EQ(Colour(modules.LoadBitmap(9901)), kProgram);
    EXPECT_TRUE(modules.LoadBitmap(9904).isNull());
}

TEST_F(ResourcesTest, PicturesLoadWithoutImageFormatPlugins) {
    Install(true, true);
    ResourceModules modules(folder_, "lacewyn", 1);
    modules.SelectInterfaceResources();
    for (const int id : {9901, 9902, 9903})
        EXPECT_FALSE(modules.LoadBitmap(id).isNull()) << id;
    // Qt keeps its image format plugins in a folder of this name, so a mapped library with it in
    // its path would mean that a plugin was loaded.
    EXPECT_FALSE(platform::testing::IsMapped("/imageformats/"));
}

TEST_F(ResourcesTest, LanguageLibraryOverridesOrFallsBack) {
    Install(true, false);
    ResourceModules modules(folder_, "lacewyn", 1);
    ASSERT_TRUE(modules.HasLanguageLibrary());
    EXPECT_EQ(modules.LoadString(129), "Stickprojekte");
    EXPECT_EQ(modules.LoadString(9001), "nur in der Sprachbibliothek");
    EXPECT_EQ(modules.LoadString(57344), "Lokaler Titel");
    // ProgramString passes over the language library, so the program's own title stays available
    // beside the translated one.
    EXPECT_EQ(ResourceModules::ProgramString(57344), "Korvane Lacewyn 4.5");
    EXPECT_EQ(modules.LoadString(4242), "");
    EXPECT_EQ(Colour(modules.LoadBitmap(9901)), kLocres);
    EXPECT_EQ(Colour(modules.LoadBitmap(9903)), kProgram);
}

// The ids walk down the search order: 9901 is answered by the skin library, 9902 by the language
// library, 9903 by the program and 9904 by none. Selecting the local resources takes the skin
// library out again, so 9901 changes from blue to red.
TEST_F(ResourcesTest, SkinLibraryComesFirstWhileSelected) {
    Install(true, true);
    ResourceModules modules(folder_, "lacewyn", 1);
    ASSERT_TRUE(modules.HasSkinLibrary());
    modules.SelectInterfaceResources();
    EXPECT_EQ(Colour(modules.LoadBitmap(9901)), kLangres);
    EXPECT_EQ(Colour(modules.LoadBitmap(9902)), kLocres);
    EXPECT_EQ(Colour(modules.LoadBitmap(9903)), kProgram);
    EXPECT_TRUE(modules.LoadBitmap(9904).isNull());
    modules.SelectLocalResources();
    EXPECT_EQ(Colour(modules.LoadBitmap(9901)), kLocres);
}

// The skin library lies in the folder, yet mode 0 leaves it out, so selecting the interface
// resources changes nothing.
TEST_F(ResourcesTest, GraphicModeZeroIgnoresTheSkinLibrary) {
    Install(true, true);
    ResourceModules modules(folder_, "lacewyn", 0);
    EXPECT_FALSE(modules.HasSkinLibrary());
    modules.SelectInterfaceResources();
    EXPECT_EQ(Colour(modules.LoadBitmap(9901)), kLocres);
}

TEST_F(ResourcesTest, PrefetchedPicturesAreThePicturesLoadedDirectly) {
    // 9904 is held by no module; 9901 is asked for again with the skin library not selected,
    // where the language library's picture is the one to answer.
    const struct {
        const char *name;
        bool locres, langres;
        int graphicMode;
    } cases[] = {{"no libraries", false, false, 1},
                 {"both libraries", true, true, 1},
                 {"language library only", true, false, 1},
                 {"skin library ignored", true, true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since Install cannot copy over the files of the last one. It
        // is declared before the two ResourceModules and so is removed after they are gone.
        QTemporaryDir dir;
        folder_ = dir.path() + "/";
        Install(c.locres, c.langres);
        ResourceModules direct(folder_, "lacewyn", c.graphicMode);
        ResourceModules prefetched(folder_, "lacewyn", c.graphicMode);
        // The order differs from that of the loop below, and 9905 is missing here, so pictures
        // that were not prefetched are compared too.
        prefetched.PrefetchInterfaceBitmaps({9903, 9901, 9904, 9902});
        for (const int id : {9902, 9901, 9904, 9903, 9905}) {
            SCOPED_TRACE(id);
            direct.SelectInterfaceResources();
            prefetched.SelectInterfaceResources();
            const QPixmap expected = direct.LoadBitmap(id), got = prefetched.LoadBitmap(id);
            EXPECT_EQ(got.isNull(), expected.isNull());
            if (!expected.isNull())
                EXPECT_EQ(got.toImage(), expected.toImage());
            direct.SelectLocalResources();
            prefetched.SelectLocalResources();
            // A prefetched skin picture must not answer here. Where both sides have no picture,
            // two invalid colours compare equal.
            EXPECT_EQ(Colour(prefetched.LoadBitmap(id)), Colour(direct.LoadBitmap(id)));
        }
    }
}

// The language library's file name starts with the program name, so lacewynlocres.so is not taken
// for "other".
TEST_F(ResourcesTest, LibrariesOfAnotherProgramNameAreNotLoaded) {
    Install(true, false);
    ResourceModules modules(folder_, "other", 1);
    EXPECT_FALSE(modules.HasLanguageLibrary());
    EXPECT_EQ(modules.LoadString(129), "Stitch Projects");
}

} // namespace
} // namespace lacewyn
