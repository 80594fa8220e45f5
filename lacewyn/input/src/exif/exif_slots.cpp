// The known tags' notification hooks and formatter slots, and what each slot prints.
#include <lacewyn/input/exif/exif_tags.h>

#include <array>

namespace {

// The tag of each formatter slot 0 to 39; slot 0 also formats 37386, slot 1 formats none.
constexpr std::array<std::uint16_t, 40> kSlotTags = {
    33437, 0,     282,   283,   33434, 37378, 37381, 41483, 41486, 41487, 41493, 41988, 37122, 37377,
    37379, 37380, 37382, 270,   271,   272,   305,   306,   36867, 36868, 18246, 274,   531,   34850,
    34855, 37383, 37384, 37385, 40961, 41986, 41987, 41989, 41990, 41994, 40962, 40963};

// Decides which CExifTagFormat call prints a slot's value. Several slots share a kind, and Empty
// stands for tags that are known but print as an empty string.
enum class SlotKind {
    RationalG,
    RationalU,
    Exposure,
    Zoom,
    ShutterSpeed,
    SignedD,
    SignedG,
    Text,
    Date,
    Rating,
    Orientation,
    Empty,
    Unsigned,
    FocalLength35
};

// Runs parallel to kSlotTags: entry i tells how the tag at index i prints, so both arrays must be
// changed together. Slot 13, for example, is tag 37377 there and ShutterSpeed here.
constexpr std::array<SlotKind, 40> kSlotKinds = {
    SlotKind::RationalG, SlotKind::RationalG,    SlotKind::RationalU, SlotKind::RationalU,
    SlotKind::Exposure,  SlotKind::RationalG,    SlotKind::RationalG, SlotKind::RationalG,
    SlotKind::RationalU, SlotKind::RationalU,    SlotKind::RationalU, SlotKind::Zoom,
    SlotKind::RationalU, SlotKind::ShutterSpeed, SlotKind::SignedD,   SlotKind::SignedG,
    SlotKind::SignedG,   SlotKind::Text,         SlotKind::Text,      SlotKind::Text,
    SlotKind::Text,      SlotKind::Date,         SlotKind::Date,      SlotKind::Date,
    SlotKind::Rating,    SlotKind::Orientation,  SlotKind::Empty,     SlotKind::Empty,
    SlotKind::Unsigned,  SlotKind::Empty,        SlotKind::Empty,     SlotKind::Empty,
    SlotKind::Empty,     SlotKind::Empty,        SlotKind::Empty,     SlotKind::FocalLength35,
    SlotKind::Empty,     SlotKind::Empty,        SlotKind::Unsigned,  SlotKind::Unsigned};

} // namespace

// A tag's position in this list is its hook number. The order differs from kSlotTags, so hook and
// slot numbers must not be mixed: tag 270 is hook 0 but slot 17. Tag 37386 has hook 8 of its own
// although it shares a formatter slot.
const std::vector<std::uint16_t> &ExifHookTags() {
    static const std::vector<std::uint16_t> tags = {
        270,   271,   272,   305,   306,   36867, 36868, 33437, 37386, 282,   283,   33434, 37378, 37381,
        41483, 41486, 41487, 41493, 41988, 37122, 37377, 37379, 37380, 37382, 274,   34850, 531,   34855,
        37383, 37384, 37385, 40961, 41986, 41987, 41989, 41990, 41994, 18246, 40962, 40963};
    return tags;
}

// Gives -1 for a tag without a hook, such as the GPS tags.
int ExifHookOf(std::uint16_t tag) {
    const std::vector<std::uint16_t> &tags = ExifHookTags();
    for (size_t i = 0; i < tags.size(); ++i)
        if (tags[i] == tag)
            return static_cast<int>(i);
    return -1;
}

int ExifFormatSlotOf(std::uint16_t tag) {
    // This tag is absent from kSlotTags and borrows the slot of 33437.
    if (tag == 37386)
        return 0;
    // Without this test tag 0 would match the 0 that fills slot 1 and come back as a real slot.
    if (tag == 0)
        return -1;
    for (size_t i = 0; i < kSlotTags.size(); ++i)
        if (kSlotTags[i] == tag)
            return static_cast<int>(i);
    return -1;
}

QString CExifTagFormat::FormatSlot(int slot, const ExifTagValue &value) {
    // The two named slots are handled ahead of the range check, so they need not be indices into
    // the table.
    if (slot == kExifSlotText)
        return FormatText(value.text);
    if (slot == kExifSlotNothing)
        return FormatNothing();
    if (slot < 0 || slot >= static_cast<int>(kSlotKinds.size()))
        return FormatUnsupported();
    const SlotKind kind = kSlotKinds[static_cast<size_t>(slot)];
    if (kind == SlotKind::Text)
        return FormatText(value.text);
    if (kind == SlotKind::Date)
        return FormatDate(value.text);
    // The remaining kinds all read numbers[0], so a value without numbers has to leave here.
    if (kind == SlotKind::Empty || value.numbers.empty())
        return {};
    const std::uint32_t n = value.numbers[0];
    // A whole number given to a rational slot counts as n/1.
    const std::uint32_t d = value.denominators.empty() ? 1 : value.denominators[0];
    // Signed rationals are carried as raw 32-bit patterns; the cast brings the sign back, so
    // 0xFFFFFFFF becomes -1.
    const auto sn = static_cast<std::int32_t>(n), sd = static_cast<std::int32_t>(d);
    switch (kind) {
    case SlotKind::RationalG:
        return FormatRational(n, d, "%g");
    case SlotKind::RationalU:
        return FormatRational(n, d, "%u");
    case SlotKind::Exposure:
        return FormatExposure(n, d);
    case SlotKind::Zoom:
        return FormatZoom(n, d);
    case SlotKind::ShutterSpeed:
        return FormatShutterSpeed(sn, sd);
    case SlotKind::SignedD:
        return FormatSignedRational(sn, sd, "%d");
    case SlotKind::SignedG:
        return FormatSignedRational(sn, sd, "%g");
    case SlotKind::Rating:
        return FormatRating(n);
    case SlotKind::Orientation:
        return FormatOrientation(n);
    case SlotKind::FocalLength35:
        return FormatFocalLength35(n);
    case SlotKind::Unsigned:
        return FormatValue(n, "%u");
    default:
        return {};
    }
}
