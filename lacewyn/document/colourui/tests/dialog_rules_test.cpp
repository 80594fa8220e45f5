/*
 * Checks the rules behind the colour dialogs as plain function calls, without opening a window.
 * Flosses are built in memory and format strings are passed in, so the tests need neither the
 * fixture nor its string table. Most are tables of inputs with expected results, and a callback
 * takes the place of the file system where free paths are searched.
 */
#include "colourui_test_support.h"

#include <lacewyn/colourui/colour_dialog_rules.h>

namespace lacewyn::test {
namespace {

// Colour and brand are the same for each floss, as the rules tested with it look at names, numbers
// or symbols set later.
FlossArray Numbered(std::initializer_list<std::pair<const char *, int>> threads) {
    FlossArray flosses;
    for (const auto &[name, number] : threads)
        flosses.push_back(Floss(name, number, 0, 0, 0));
    return flosses;
}

TEST(CustomProposal, NameAndNumber) {
    struct Case {
        FlossArray threads;
        QString name;
        int number;
    };
    // The name takes the lowest unused suffix from 1, and case counts, so "custom 1" does not
    // block "Custom 1". The number is one above the highest, which counts as at least 0: -5 gives
    // 1 and 12 gives 13. It stops at 9999, and an empty list gives 0.
    const std::vector<Case> cases = {
        {{}, "Custom 1", 0},
        {Numbered({{"Custom 1", 3}, {"Custom 2", 7}}), "Custom 3", 8},
        {Numbered({{"Custom 2", -5}}), "Custom 1", 1},
        {Numbered({{"custom 1", 9999}}), "Custom 1", 9999},
        {Numbered({{"Custom 1", 0}, {"Custom 3", 12}}), "Custom 2", 13},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ProposedCustomName("Custom %d", c.threads), c.name);
        EXPECT_EQ(ProposedCustomNumber(c.threads), c.number);
    }
}

TEST(CustomProposal, AllNamesTakenGivesTheLastOne) {
    FlossArray threads;
    // Takes suffixes 1 to 9997, which leaves 9998 as the proposal.
    for (int j = 1; j < 9998; ++j)
        threads.push_back(Floss(QStringLiteral("Custom %1").arg(j), j, 0, 0, 0));
    EXPECT_EQ(ProposedCustomName("Custom %d", threads), "Custom 9998");
}

TEST(Mix, ChannelMeansTruncate) {
    EXPECT_EQ(MixColours({}), QColor(0, 0, 0));
    // The red mean is 21 / 2 = 10.5, cut to 10.
    EXPECT_EQ(MixColours({Floss("a", 1, 10, 20, 30), Floss("b", 2, 11, 21, 31)}), QColor(10, 20, 30));
    const CFlossColor red = Floss("r", 1, 255, 0, 0);
    // A repeated floss weighs twice: green is (0 + 0 + 255) / 3 = 85.
    EXPECT_EQ(MixColours({red, red, Floss("w", 2, 255, 255, 255)}), QColor(255, 85, 85));
}

TEST(Description, BrandsInOrderWithRepeatedNumbers) {
    EXPECT_EQ(DescribeComponents("%s: %s", {}), "");
    // Brands appear in the order first met, so 321 joins 310 under A although B's floss lies
    // between them.
    EXPECT_EQ(DescribeComponents("%s: %s", {Floss("x", 310, 0, 0, 0, "A"), Floss("y", 403, 0, 0, 0, "B"),
                                            Floss("z", 321, 0, 0, 0, "A")}),
              "A: 310, 321, B: 403");
    const CFlossColor twice = Floss("x", 5, 0, 0, 0, "DMC");
    EXPECT_EQ(DescribeComponents("%s: %s", {twice, twice}), "DMC: 5, 5");
}

TEST(FormatPrintf, ConversionsInOrder) {
    EXPECT_EQ(FormatPrintf("Red: %d, Green: %d, Blue: %d", {"255", "0", "128"}),
              "Red: 255, Green: 0, Blue: 128");
    // "%%" prints one percent sign and uses no argument. The second "%s" finds none left and
    // becomes empty, so the space before it remains.
    EXPECT_EQ(FormatPrintf("100%% %s %s", {"x"}), "100% x ");
}

TEST(WantedColours, LimitedToTwoThroughTheBrand) {
    struct Case {
        int typed;
        std::optional<int> brand;
        int wanted;
    };
    // The upper limit is the brand's colour count, or 255 without a brand, and the lower limit is
    // 2. Typing 300 gives 120 for a brand of 120 colours, and -7 gives 2.
    for (const Case &c : {Case{0, 400, 2}, Case{1, 400, 2}, Case{300, std::nullopt, 255}, Case{300, 120, 120},
                          Case{40, 120, 40}, Case{-7, std::nullopt, 2}})
        EXPECT_EQ(LimitWantedColours(c.typed, c.brand), c.wanted) << c.typed;
}

TEST(Symbols, LowestFreeAndNextNumber) {
    FlossArray flosses = Numbered({{"a", 0}, {"b", -1}, {"c", 1}});
    flosses[0].symbol = 0;
    flosses[1].symbol = 1;
    flosses[2].symbol = 3;
    // Symbols 0, 1 and 3 are taken, so 2 is the first gap.
    EXPECT_EQ(LowestFreeSymbol(flosses), 2);
    FlossArray full(256);
    for (int i = 0; i < 256; ++i)
        full[static_cast<size_t>(i)].symbol = i;
    // With 0 to 255 all in use the result is 256, one past them, and not an error value.
    EXPECT_EQ(LowestFreeSymbol(full), 256);
    // An empty list counts as if its highest number were 1; otherwise the result is one above the
    // highest.
    EXPECT_EQ(NextFlossNumber({}), 2);
    EXPECT_EQ(NextFlossNumber(flosses), 2);
    EXPECT_EQ(NextFlossNumber(Numbered({{"x", 41}, {"y", 7}})), 42);
}

TEST(BrandNames, RefusedForms) {
    // A brand name becomes part of a file path, so directory names, separators and control
    // characters are refused.
    for (const QString &name : QStringList{"", ".", "..", "a/b", "a\\b", QString("a") + QChar(7)})
        EXPECT_FALSE(IsValidBrandName(name)) << name.toStdString();
    for (const QString &name : QStringList{"Silk", "Silk 2.0", "Écru"})
        EXPECT_TRUE(IsValidBrandName(name));
    // Floss names refuse the comma because it would split the thread's line in the brand file.
    EXPECT_FALSE(IsValidFlossName("Red, dark"));
    EXPECT_FALSE(IsValidFlossName("Red\n"));
    EXPECT_TRUE(IsValidFlossName("Red dark"));
}

TEST(NewBrandPath, FirstFreeNumberedName) {
    struct Case {
        QStringList taken;
        QString path;
    };
    for (const Case &c : {Case{{}, "/d/Silk.dat"}, Case{{"/d/Silk.dat"}, "/d/Silk_1.dat"},
                          Case{{"/d/Silk.dat", "/d/Silk_1.dat"}, "/d/Silk_2.dat"}})
        EXPECT_EQ(FreeBrandPath("/d/", "Silk", [&](const QString &path) { return c.taken.contains(path); }),
                  c.path);
    int asked = 0;
    // Reporting each path as taken drives the search to its limit, where it must give up with an
    // empty path.
    EXPECT_EQ(FreeBrandPath("/d/", "Silk",
                            [&](const QString &) {
                                ++asked;
                                return true;
                            }),
              "");
    EXPECT_EQ(asked, 1000); // the plain name and 999 numbered forms
}

} // namespace
} // namespace lacewyn::test
