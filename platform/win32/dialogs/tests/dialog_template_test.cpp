/*
 * Checks the dialog template parser by feeding it bytes made with DialogTemplateWriter. Header and
 * Item supply known field values, and Fixture joins them into a three-item template in either the
 * classic or the extended form. The parameterized tests run on both forms, while the plain tests
 * at the end cover class ordinals and malformed input.
 */
#include <platform/win32/dialogs/dialog_template.h>

#include <gtest/gtest.h>

using namespace platform::win32;

namespace {

DialogDescription Header() {
    DialogDescription d;
    d.style = DS_SETFONT | 0x80000000u;
    d.exStyle = 0x8;
    d.x = 3;
    // A negative coordinate shows whether the parser keeps the sign of the 16-bit field.
    d.y = -4;
    d.cx = 120;
    d.cy = 40;
    d.caption = u"Mosaic";
    d.pointSize = 8;
    d.face = u"MS Sans Serif";
    return d;
}

// Style, x and id all come from the one argument, so a parsed item can be checked against its own
// id: id 10 gives style 0x5001000A and x 10.
DialogItem Item(uint16_t id, std::u16string cls, std::u16string text, std::vector<uint8_t> data = {}) {
    DialogItem item;
    item.style = 0x50010000u | id;
    item.exStyle = 4;
    item.x = int16_t(id);
    item.y = 7;
    item.cx = 30;
    item.cy = 12;
    item.id = id;
    item.className = std::move(cls);
    item.text = std::move(text);
    item.creationData = std::move(data);
    return item;
}

std::vector<uint8_t> Fixture(bool extended) {
    DialogTemplateWriter writer(Header(), extended);
    writer.Item(Item(10, u"msctls_trackbar32", u""));
    // The three data bytes leave the next item off a 4-byte boundary, so the third item reads
    // correctly only if the padding between items is handled.
    writer.Item(Item(11, u"", u"&Size", {1, 2, 3}), 0x82);
    writer.Item(Item(12, u"", u"OK"), 0x80);
    return writer.Bytes();
}

} // namespace

class DialogTemplateForms : public testing::TestWithParam<bool> {};

TEST_P(DialogTemplateForms, FixtureParsesToItsItems) {
    const auto parsed = ParseDialogTemplate(Fixture(GetParam()));
    ASSERT_TRUE(parsed);
    const DialogDescription &d = parsed->description;
    EXPECT_EQ(d.style, Header().style);
    EXPECT_EQ(d.exStyle, 8u);
    // Header() leaves the count unset, so the 3 comes from the items written.
    EXPECT_EQ(d.count, 3);
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, -4);
    EXPECT_EQ(d.cx, 120);
    EXPECT_EQ(d.cy, 40);
    EXPECT_EQ(d.caption, u"Mosaic");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.face, u"MS Sans Serif");
    ASSERT_EQ(parsed->items.size(), 3u);
    EXPECT_EQ(parsed->items[0].className, u"msctls_trackbar32");
    EXPECT_EQ(parsed->items[1].className, u"STATIC");
    EXPECT_EQ(parsed->items[1].text, u"&Size");
    EXPECT_EQ(parsed->items[1].creationData, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(parsed->items[2].className, u"BUTTON");
    for (const DialogItem &item : parsed->items) {
        EXPECT_EQ(item.style, 0x50010000u | item.id);
        EXPECT_EQ(item.exStyle, 4u);
        EXPECT_EQ(item.x, item.id);
        EXPECT_EQ(item.cy, 12);
    }
}

TEST_P(DialogTemplateForms, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes = Fixture(GetParam());
    // The loop tries each shorter prefix, from empty to one byte short. The full size is left out
    // because it parses.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(ParseDialogTemplate(std::span(bytes.data(), size))) << size;
}

INSTANTIATE_TEST_SUITE_P(ClassicAndExtended, DialogTemplateForms, testing::Bool());

TEST(DialogTemplate, ItemOrdinalsMapToTheirClasses) {
    // The order matters: index is ordinal minus 0x80, so 0x82 is index 2, STATIC.
    const std::u16string classes[] = {u"BUTTON", u"EDIT", u"STATIC", u"LISTBOX", u"SCROLLBAR", u"COMBOBOX"};
    for (uint16_t ordinal = 0x80; ordinal <= 0x85; ++ordinal) {
        DialogTemplateWriter writer(Header());
        writer.Item(Item(5, u"", u"x"), ordinal);
        const auto parsed = ParseDialogTemplate(writer.Bytes());
        ASSERT_TRUE(parsed) << ordinal;
        EXPECT_EQ(parsed->items[0].className, classes[ordinal - 0x80]);
    }
    // The values just below and just above the valid range, and the largest 16-bit one.
    for (uint16_t ordinal : {0x7f, 0x86, 0xffff}) {
        DialogTemplateWriter writer(Header());
        writer.Item(Item(5, u"", u"x"), ordinal);
        EXPECT_FALSE(ParseDialogTemplate(writer.Bytes())) << ordinal;
    }
}

TEST(DialogTemplate, TitleGivenAsOrdinalIsRefused) {
    DialogTemplateWriter writer(Header());
    // In a template a leading 0xFFFF marks an ordinal instead of text, here 0x64, which is 100.
    writer.Item(Item(5, u"", u"\xffff\x0064"), 0x82);
    EXPECT_FALSE(ParseDialogTemplate(writer.Bytes()));
}

TEST(DialogTemplate, CountBeyondTheBlobIsRefused) {
    std::vector<uint8_t> bytes = Fixture(false);
    // In the classic form the count follows two 4-byte style fields, hence offset 8. The 3 becomes
    // 255 while only three items follow.
    bytes[8] = 0xff; // count low byte
    EXPECT_FALSE(ParseDialogTemplate(bytes));
}
