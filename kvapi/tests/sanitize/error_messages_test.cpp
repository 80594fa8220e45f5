// The message table and its piecewise formatting.
#include "error_messages.h"

#include <gtest/gtest.h>

namespace {

using kvapi::ErrorArguments;

// Goes through the codes with no arguments set: each text must begin with the plain heading and
// keep no percent sign, whether from a placeholder or an escape.
TEST(ErrorMessages, EveryTableRowRendersWithoutArguments) {
    const int codes[] = {16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 32, 33,
                         34, 35, 36, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
    for (int code : codes) {
        const kvapi::ErrorMessageRow *row = kvapi::FindErrorMessage(code);
        ASSERT_NE(row, nullptr) << code;
        const std::string text = kvapi::ErrorMessageText(code, std::nullopt, ErrorArguments{});
        EXPECT_EQ(text.rfind("ERROR:\n", 0), 0u) << code;
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
        EXPECT_EQ(text.find("???") != std::string::npos, row->kinds[0] == 's') << text;
    }
    // 17 lies between two listed codes but has no row.
    EXPECT_EQ(kvapi::FindErrorMessage(17), nullptr);
}

TEST(ErrorMessages, PiecesTakeTheirOwnSlotAndKind) {
    ErrorArguments args;
    args.ints = {5, 6, 7, 8};
    args.longs = {50, 60, 70, 80};
    args.strings[0] = "zero";
    args.strings[2] = "two";
    struct Case {
        const char *text;
        char kinds[4];
        const char *expected;
    };
    const Case cases[] = {
        {"100%% of %d", "d", "100% of 5"},
        {"%d%% and %s", "ds", "5% and ???"},               // "%%" does not split a piece
        {"a %s b %d c %s d", "sds", "a zero b 6 c two d"}, // slot i, kind i
        {"%ld!", "l", "50!"},
        {"%s then %s", "s", "zero then "}, // stops after the row's kinds
        {"x %s y", "q", "x "},             // an unknown kind adds nothing
        {"plain", "", "plain"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kvapi::FormatErrorMessage(c.text, c.kinds, args), c.expected) << c.text;
}

TEST(ErrorMessages, ToolNamesAndTruncation) {
    ErrorArguments args;
    args.strings[0] = std::string(400, 'x');
    // Code 7 is not among the rows listed above; it gives the internal error text, and the
    // 400-character argument does not appear.
    EXPECT_EQ(kvapi::ErrorMessageText(7, std::string("Blur"), args),
              "ERROR:\nInternal error in tool 'Blur'!");
    EXPECT_EQ(kvapi::ErrorMessageText(16, std::string("Blur"), args),
              "ERROR in tool 'Blur':\nOut of memory!");
    // The 400 characters are cut so that text and terminator fill 260 bytes.
    EXPECT_EQ(kvapi::ErrorMessageText(19, std::nullopt, args).size(), 259u);
    // The limit counts the terminator, so 6 leaves five characters.
    EXPECT_EQ(kvapi::ErrorMessageText(16, std::nullopt, args, 6), "ERROR");
    EXPECT_EQ(kvapi::LocationDetail(27, "Param.cpp", 9), "#27: file Param.cpp,line 9");
}

} // namespace
