/*
 * Decodes a little-endian template in one forward pass: header, optional font, then the counted
 * items, each starting on a four-byte boundary. TemplateReader owns the position and remembers
 * failure, so a run of fields can be read first and checked once; the parser checks after the
 * header, and ReadItemNames at the end of each item. Alignment is counted from the start of the
 * span, so the span must begin at the template's first byte.
 */
#include <platform/win32/dialogs/dialog_template.h>

namespace platform::win32 {
namespace {

// Every read is checked against the end; a failed read leaves the reader failed for good.
class TemplateReader {
public:
    explicit TemplateReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    size_t At() const { return at_; }
    // Seeking to the very end is allowed, and the next read fails. Beyond it the position stays
    // put, so at_ never exceeds the size and the subtractions in the bounds checks cannot wrap.
    void Seek(size_t at) {
        if (at > bytes_.size())
            ok_ = false;
        else
            at_ = at;
    }
    // Rounds up to a multiple of four: 26 becomes 28, and 28 stays.
    void AlignDword() { Seek((at_ + 3) & ~size_t(3)); }

    uint16_t Word() {
        if (!ok_ || bytes_.size() - at_ < 2)
            return Fail();
        // Low byte first: 34 12 reads as 0x1234.
        const uint16_t value = uint16_t(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return value;
    }
    uint32_t Dword() {
        // Read in a statement of its own because the operands of | have no fixed order of
        // evaluation.
        const uint32_t low = Word();
        return low | uint32_t(Word()) << 16;
    }
    uint8_t Byte() {
        if (!ok_ || at_ >= bytes_.size())
            return Fail();
        return bytes_[at_++];
    }
    // Consumes the terminating zero but does not return it. If the bytes run out first, the
    // partial text is returned and Ok turns false.
    std::u16string Text() {
        std::u16string text;
        while (ok_) {
            const char16_t c = Word();
            if (!ok_ || c == 0)
                break;
            text.push_back(c);
        }
        return text;
    }
    // A string or an ordinal (0xFFFF then the number); ordinal is 0 for a string.
    std::u16string TextOrOrdinal(uint16_t &ordinal) {
        ordinal = 0;
        if (!ok_ || bytes_.size() - at_ < 2)
            return Fail(), std::u16string();
        // The marker is only peeked at, so the first character of a plain string is still there
        // for Text to read.
        if (bytes_[at_] == 0xff && bytes_[at_ + 1] == 0xff) {
            at_ += 2;
            ordinal = Word();
            return {};
        }
        return Text();
    }
    // A size of zero succeeds with an empty block, even at the end of the bytes.
    std::vector<uint8_t> Block(size_t size) {
        if (!ok_ || bytes_.size() - at_ < size)
            return Fail(), std::vector<uint8_t>();
        std::vector<uint8_t> block(bytes_.begin() + at_, bytes_.begin() + at_ + size);
        at_ += size;
        return block;
    }

private:
    // Returning 0 lets a read fail in one statement; callers must ask Ok to tell it from a real
    // zero.
    uint16_t Fail() {
        ok_ = false;
        return 0;
    }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

// The dialog's own menu and class may be ordinals; they are kept as "#n".
std::u16string HeaderName(TemplateReader &reader) {
    uint16_t ordinal = 0;
    std::u16string text = reader.TextOrOrdinal(ordinal);
    if (!ordinal)
        return text;
    // Ordinal 101 becomes "#101"; the characters are ASCII, so widening them one by one is enough.
    const std::string digits = "#" + std::to_string(ordinal);
    return std::u16string(digits.begin(), digits.end());
}

bool ReadItemNames(TemplateReader &reader, DialogItem &item) {
    uint16_t ordinal = 0;
    item.className = reader.TextOrOrdinal(ordinal);
    if (ordinal) {
        item.className = ControlClassOfOrdinal(ordinal);
        if (item.className.empty())
            return false;
    }
    // TextOrOrdinal resets ordinal, so the class's number cannot be mistaken for one of the title.
    item.text = reader.TextOrOrdinal(ordinal);
    if (ordinal)
        return false;
    const uint16_t size = reader.Word();
    item.creationData = reader.Block(size);
    // Covers the whole item, including the fields the caller read before the names.
    return reader.Ok();
}

} // namespace

std::u16string ControlClassOfOrdinal(uint16_t ordinal) {
    // The order is fixed by the ordinals: 0x82 picks index 2, STATIC.
    static const char16_t *const kClasses[] = {u"BUTTON",  u"EDIT",      u"STATIC",
                                               u"LISTBOX", u"SCROLLBAR", u"COMBOBOX"};
    if (ordinal < 0x80 || ordinal > 0x85)
        return {};
    return kClasses[ordinal - 0x80];
}

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const uint8_t> bytes) {
    TemplateReader reader(bytes);
    DialogTemplate parsed;
    DialogDescription &d = parsed.description;
    // The second word tells the forms apart; in a classic template it is the high half of the
    // style.
    const bool extended = bytes.size() >= 4 && bytes[2] == 0xff && bytes[3] == 0xff;
    if (extended) {
        // Skips the version, the marker and the help id. The extended form then stores the two
        // styles in the reverse order of the classic one.
        reader.Seek(8);
        d.exStyle = reader.Dword();
        d.style = reader.Dword();
    } else {
        d.style = reader.Dword();
        d.exStyle = reader.Dword();
    }
    d.count = reader.Word();
    d.x = int16_t(reader.Word());
    d.y = int16_t(reader.Word());
    d.cx = int16_t(reader.Word());
    d.cy = int16_t(reader.Word());
    d.menu = HeaderName(reader);
    d.className = HeaderName(reader);
    uint16_t ordinal = 0;
    d.caption = reader.TextOrOrdinal(ordinal);
    if (ordinal)
        return std::nullopt;
    if (d.style & DS_SETFONT) {
        d.pointSize = reader.Word();
        if (extended) {
            reader.Word(); // weight
            reader.Byte(); // italic
            reader.Byte(); // character set
        }
        d.face = reader.Text();
    }
    // Checked before the count is used, so a truncated header reserves nothing.
    if (!reader.Ok())
        return std::nullopt;
    parsed.items.reserve(d.count);
    for (uint16_t i = 0; i < d.count; ++i) {
        // Aligned before each item rather than after, so the blob may end without padding.
        reader.AlignDword();
        DialogItem item;
        if (extended) {
            reader.Dword(); // help id
            item.exStyle = reader.Dword();
            item.style = reader.Dword();
        } else {
            item.style = reader.Dword();
            item.exStyle = reader.Dword();
        }
        item.x = int16_t(reader.Word());
        item.y = int16_t(reader.Word());
        item.cx = int16_t(reader.Word());
        item.cy = int16_t(reader.Word());
        // The extended id has 32 bits, of which the low 16 are kept: 0xFFFFFFFF becomes 0xFFFF.
        item.id = extended ? uint16_t(reader.Dword()) : reader.Word();
        if (!ReadItemNames(reader, item))
            return std::nullopt;
        parsed.items.push_back(std::move(item));
    }
    return parsed;
}

} // namespace platform::win32
