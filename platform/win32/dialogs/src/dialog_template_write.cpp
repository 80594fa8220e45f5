/*
 * Appends a template in the layout ParseDialogTemplate reads. The constructor writes the header
 * with a count of zero, and each Item call adds one aligned item and rewrites the count, so Bytes
 * holds a complete template after either. The description's own count is not used.
 */
#include <platform/win32/dialogs/dialog_template.h>

namespace platform::win32 {

DialogTemplateWriter::DialogTemplateWriter(const DialogDescription &d, bool extended) : extended_(extended) {
    if (extended) {
        Word(1);
        Word(0xffff);
        Dword(0); // help id
        Dword(d.exStyle);
        Dword(d.style);
    } else {
        Dword(d.style);
        Dword(d.exStyle);
    }
    // Kept as an offset because growing the vector can move its bytes.
    countAt_ = bytes_.size();
    Word(0);
    for (int16_t value : {d.x, d.y, d.cx, d.cy})
        Word(uint16_t(value));
    Text(d.menu);
    Text(d.className);
    Text(d.caption);
    if (d.style & DS_SETFONT) {
        Word(d.pointSize);
        if (extended) {
            // Weight, italic and character set are fixed, as DialogDescription has no fields for
            // them.
            Word(400);
            bytes_.push_back(0);
            bytes_.push_back(1);
        }
        Text(d.face);
    }
}

void DialogTemplateWriter::Item(const DialogItem &item, uint16_t classOrdinal) {
    Align();
    if (extended_) {
        Dword(0);
        Dword(item.exStyle);
        Dword(item.style);
    } else {
        Dword(item.style);
        Dword(item.exStyle);
    }
    for (int16_t value : {item.x, item.y, item.cx, item.cy})
        Word(uint16_t(value));
    if (extended_)
        Dword(item.id);
    else
        Word(item.id);
    // A non-zero ordinal takes precedence over item.className.
    if (classOrdinal) {
        Word(0xffff);
        Word(classOrdinal);
    } else {
        Text(item.className);
    }
    Text(item.text);
    // The size field has 16 bits, so creationData must not exceed 65535 bytes.
    Word(uint16_t(item.creationData.size()));
    bytes_.insert(bytes_.end(), item.creationData.begin(), item.creationData.end());
    ++count_;
    // Stored low byte first: 300 items give 2C 01.
    bytes_[countAt_] = uint8_t(count_);
    bytes_[countAt_ + 1] = uint8_t(count_ >> 8);
}

void DialogTemplateWriter::Word(uint16_t value) {
    bytes_.push_back(uint8_t(value));
    bytes_.push_back(uint8_t(value >> 8));
}

void DialogTemplateWriter::Dword(uint32_t value) {
    Word(uint16_t(value));
    Word(uint16_t(value >> 16));
}

void DialogTemplateWriter::Text(const std::u16string &text) {
    for (char16_t c : text)
        Word(c);
    Word(0);
}

void DialogTemplateWriter::Align() {
    // Adds nothing when already aligned; 26 bytes grow to 28.
    while (bytes_.size() % 4)
        bytes_.push_back(0);
}

} // namespace platform::win32
