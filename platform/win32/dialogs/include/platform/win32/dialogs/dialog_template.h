#pragma once
// Classic and extended dialog templates as modules carry them: the parsed form, a reader that
// bounds every read by the blob, and a writer that makes the bytes in code.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::win32 {

inline constexpr uint32_t DS_SETFONT = 0x40;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;

struct DialogDescription {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint16_t count = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::u16string menu, className, caption;
    uint16_t pointSize = 0; // with DS_SETFONT
    std::u16string face;
};

struct DialogItem {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    std::u16string className, text;
    std::vector<uint8_t> creationData;
    QPointer<QWidget> window; // once created
};

struct DialogTemplate {
    DialogDescription description;
    std::vector<DialogItem> items;
};

// Refuses (nullopt) a truncated blob, a class ordinal other than 0x80 to 0x85 and a title
// given as an ordinal.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const uint8_t> bytes);

// The class an item ordinal stands for, or empty for one that is refused.
std::u16string ControlClassOfOrdinal(uint16_t ordinal);

// Writes templates item by item; the header's count is patched as items are added.
class DialogTemplateWriter {
public:
    explicit DialogTemplateWriter(const DialogDescription &description, bool extended = false);
    // className may be "\xffff<n>"-free text; classOrdinal non-zero writes the class as an ordinal.
    void Item(const DialogItem &item, uint16_t classOrdinal = 0);
    const std::vector<uint8_t> &Bytes() const { return bytes_; }

private:
    void Word(uint16_t value);
    void Dword(uint32_t value);
    void Text(const std::u16string &text);
    void Align();

    std::vector<uint8_t> bytes_;
    bool extended_;
    size_t countAt_ = 0;
    uint16_t count_ = 0;
};

} // namespace platform::win32
