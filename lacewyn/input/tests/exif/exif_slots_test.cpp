/*
 * Checks how a tag value read from an Exif block travels to a reader hook and then to a formatter
 * slot, each picked by number. WalkExifDirectories hands the entries of an in-memory JPEG to
 * FormatEveryEntry, and recording subclasses of the reader and the formatter note hook and slot in
 * one shared map, keyed by tag. That map is compared with the lookup functions and a hand-written
 * table. Other tests call FormatSlot directly, or override one slot and read the strings back.
 */
#include "exif_fixtures.h"

#include <lacewyn/input/exif/exif_tags.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace exiftest;

namespace {

// One entry of the right type for every tag with a hook; its value tells the tags apart.
Entry EntryFor(std::uint16_t tag) {
    // The type has to match the tag, because a hooked tag stored with another type notifies
    // nothing. A tag in none of the three sets becomes an unsigned rational, so a new hook of
    // another type must be listed here.
    static const std::set<std::uint16_t> texts = {270, 271, 272, 305, 306, 36867, 36868};
    static const std::set<std::uint16_t> signedRationals = {37377, 37379, 37380, 37382};
    static const std::set<std::uint16_t> shorts = {274,   34850, 531,   34855, 37383, 37384, 37385, 40961,
                                                   41986, 41987, 41989, 41990, 41994, 18246, 40962, 40963};
    if (texts.count(tag))
        return Ascii(tag, qPrintable(QString::number(tag)));
    if (shorts.count(tag))
        return Short(tag, tag % 7 + 1);
    return signedRationals.count(tag) ? SRational(tag, {tag, 10}) : Rational(tag, {tag, 10});
}

struct Seen {
    int hook = -1;
    int slot = -1;
    ExifTagValue value;
};

class RecordingReader : public CExifTagReader {
public:
    void OnTagValue(int hook, const ExifTagValue &value) override {
        seen[value.tag].hook = hook;
        seen[value.tag].value = value;
    }
    std::map<std::uint16_t, Seen> seen;
};

class RecordingFormat : public CExifTagFormat {
public:
    explicit RecordingFormat(RecordingReader &reader) : reader_(reader) {}
    QString FormatSlot(int slot, const ExifTagValue &value) override {
        // The slot goes into the reader's entry for the same tag, and the base class then formats
        // as usual, so recording does not alter the text.
        reader_.seen[value.tag].slot = slot;
        return CExifTagFormat::FormatSlot(slot, value);
    }

private:
    RecordingReader &reader_;
};

struct Walk {
    RecordingReader reader;
    RecordingFormat format{reader};
};

// userData must be the Walk given to WalkExifDirectories, as the cast is unchecked. Returning 1
// lets the walk go on to the next entry.
int FormatEveryEntry(CFileReader &file, const ExifIfdEntry &entry, void *userData) {
    auto *walk = static_cast<Walk *>(userData);
    walk->reader.FormatTag(file, entry, walk->format);
    return 1;
}

// Formatter 4 (exposure) replaced; every other slot stays.
class PlainExposure : public CExifTagFormat {
public:
    QString FormatSlot(int slot, const ExifTagValue &value) override {
        // Uses the stored pair unreduced, so 10/2500 reads "10 of 2500" where the base class gives
        // "1/250". Both vectors need at least one element.
        return slot == 4 ? QStringLiteral("%1 of %2").arg(value.numbers[0]).arg(value.denominators[0])
                         : CExifTagFormat::FormatSlot(slot, value);
    }
};

} // namespace

TEST(ExifSlots, EveryKnownTagReachesItsHookWithItsValueThenItsFormatterSlot) {
    const std::vector<std::uint16_t> &hooks = ExifHookTags();
    ASSERT_EQ(hooks.size(), 40u);
    std::vector<Entry> entries;
    for (const std::uint16_t tag : hooks)
        entries.push_back(EntryFor(tag));
    // tag, hook, formatter slot
    const struct {
        std::uint16_t tag;
        int hook, slot;
    } expected[] = {
        {270, 0, 17},    {271, 1, 18},    {305, 3, 20},    {306, 4, 21},    {36868, 6, 23},  {33437, 7, 0},
        {37386, 8, 0},   {282, 9, 2},     {283, 10, 3},    {33434, 11, 4},  {37378, 12, 5},  {41483, 14, 7},
        {41493, 17, 10}, {41988, 18, 11}, {37122, 19, 12}, {37377, 20, 13}, {37382, 23, 16}, {274, 24, 25},
        {34850, 25, 27}, {531, 26, 26},   {34855, 27, 28}, {37385, 30, 31}, {41989, 34, 35}, {41994, 36, 37},
        {18246, 37, 24}, {40962, 38, 38}, {40963, 39, 39},
    };
    for (const bool bigEndian : {false, true}) {
        CFileReader file(JpegWithExif(BuildTiff(bigEndian, {{}, entries, {}, {}, {}})));
        Walk walk;
        ASSERT_EQ(WalkExifDirectories(file, FormatEveryEntry, &walk), 1);
        // This has to come before the lookups below, since operator[] adds an entry for a missing
        // tag and would hide the gap in the count.
        ASSERT_EQ(walk.reader.seen.size(), 40u);
        for (size_t hook = 0; hook < hooks.size(); ++hook) {
            const Seen &seen = walk.reader.seen[hooks[hook]];
            EXPECT_EQ(seen.hook, static_cast<int>(hook)) << hooks[hook];
            EXPECT_EQ(ExifHookOf(hooks[hook]), static_cast<int>(hook));
            EXPECT_EQ(seen.slot, ExifFormatSlotOf(hooks[hook])) << hooks[hook];
        }
        // The table is written out because slots do not follow from hooks: 33437 and 37386 have
        // hooks 7 and 8 but share slot 0, and 34850 has hook 25 with slot 27.
        for (const auto &e : expected) {
            const Seen &seen = walk.reader.seen[e.tag];
            EXPECT_EQ(seen.hook, e.hook) << e.tag;
            EXPECT_EQ(seen.slot, e.slot) << e.tag;
        }
        // The hooks see the values as read.
        EXPECT_EQ(walk.reader.seen[271].value.text, "271");
        EXPECT_EQ(walk.reader.seen[274].value.numbers, std::vector<std::uint32_t>{274 % 7 + 1});
        // 33434/10 would reduce to 16717/5, so this also shows that the fraction is kept as
        // stored.
        EXPECT_EQ(walk.reader.seen[33434].value.numbers, std::vector<std::uint32_t>{33434});
        EXPECT_EQ(walk.reader.seen[33434].value.denominators, std::vector<std::uint32_t>{10});
    }
    EXPECT_EQ(ExifHookOf(1), -1);
    EXPECT_EQ(ExifHookOf(0), -1);
    EXPECT_EQ(ExifFormatSlotOf(7), -1); // GPS time has its own formatter
    EXPECT_EQ(ExifFormatSlotOf(0), -1);
}

TEST(ExifSlots, TagsWithoutAHookOrOfTheWrongTypeNotifyNothing) {
    CFileReader file(
        JpegWithExif(BuildTiff(true, {{Ascii(33434, "fast"), Ascii(700, "other")}, {}, {}, {}, {}})));
    Walk walk;
    ASSERT_EQ(WalkExifDirectories(file, FormatEveryEntry, &walk), 1);
    EXPECT_TRUE(walk.reader.seen.empty());
}

TEST(ExifSlots, SlotsFormatByTheirKind) {
    CExifTagFormat format;
    // The numbers are unsigned, so a signed case passes its bit pattern: -4 goes in as 4294967292,
    // and slot 13 must read it as signed to give 1 / -4 = -0.25.
    const auto rational = [](std::uint32_t n, std::uint32_t d) {
        ExifTagValue value;
        value.numbers = {n};
        value.denominators = {d};
        return value;
    };
    ExifTagValue text;
    text.text = QStringLiteral("Acme");
    const struct {
        int slot;
        ExifTagValue value;
        const char *text;
    } cases[] = {
        {0, rational(28, 10), "2.8"},
        {1, rational(7, 2), "3.5"}, // the spare "%g" formatter
        {2, rational(7, 2), "3"},
        {4, rational(10, 2500), "1/250"},
        {4, rational(2, 1), "2"},
        {11, rational(0, 0), "Off"},
        {13, rational(static_cast<std::uint32_t>(-4), 1), "-0.25"},
        {18, text, "Acme"},
        {26, rational(1, 1), ""},
        {35, rational(0, 1), "Unknown"},
        {24, rational(0, 1), ""},
        {25, rational(6, 1), " 90 left"},
        {39, rational(3000, 1), "3000"},
        {kExifSlotText, text, "Acme"},
        {kExifSlotNothing, text, ""},
        {kExifSlotUnsupported, text, ""},
        {43, text, ""},
        {4, ExifTagValue{}, ""}, // no value read
    };
    // Slot 2 cuts 3.5 down to 3 and does not round up, and 0/0 in slot 11 gives "Off". Slot 43 and
    // a value with no numbers give an empty string.
    for (const auto &c : cases)
        EXPECT_EQ(format.FormatSlot(c.slot, c.value), QString::fromUtf8(c.text)) << "slot " << c.slot;
}

TEST(ExifSlots, ReplacingOneSlotChangesOnlyItsTags) {
    CFileReader file(JpegWithExif(
        BuildTiff(false, {{}, {Rational(33434, {10, 2500}), Rational(33437, {28, 10})}, {}, {}, {}})));
    PlainExposure format;
    QStringList values;
    // Tag 33434 goes to slot 4 and takes the override, while 33437 goes to slot 0, falls through
    // to the base class and stays 28/10 = 2.8.
    ASSERT_EQ(ReadExifTagsFrom(file, {22, 23}, &values, &format), 2);
    EXPECT_EQ(values, QStringList({"10 of 2500", "2.8"}));
}
