/*
 * Checks parsing, case doubling and the joined read filter against literal strings, including an
 * empty list and a name with no patterns.
 */
#include <platform/filefilter/file_filter.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FileFilter, ParsesListsAndGivesEveryPatternInBothCases) {
    // The explicit length keeps the embedded nulls, where a plain literal would stop at the first;
    // 30 counts the literal's own terminator too.
    const std::wstring list(L"JPEG\0*.JPG;*.JPEG\0PNG\0*.png\0\0", 30);
    const auto entries = ParseFormatList(list);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].patterns, QStringList({"*.JPG", "*.JPEG"}));
    EXPECT_EQ(DialogFilter(entries[0]), "JPEG (*.jpg *.JPG *.jpeg *.JPEG)");
    EXPECT_EQ(DialogFilter("Mixed", {"*.Jpg"}), "Mixed (*.jpg *.JPG *.Jpg)");
    EXPECT_TRUE(ParseFormatList(std::wstring()).empty());
    EXPECT_TRUE(ParseFormatList(std::wstring(L"Name only", 9)).empty());
    EXPECT_EQ(BuildReadFilter("All", {{"JPEG", "*.jpg;*.jpeg"}, {"Bitmap", "*.BMP"}}),
              "All (*.jpg *.JPG *.jpeg *.JPEG *.bmp *.BMP);;JPEG (*.jpg *.JPG *.jpeg *.JPEG);;Bitmap (*.bmp "
              "*.BMP)");
}

} // namespace
} // namespace platform
