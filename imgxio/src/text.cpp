/*
 * Turns text between wide, UTF-8 and fixed-field form without keeping any state.
 */
#include "text.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace imgxio {

std::string ToUtf8(const wchar_t *text) {
    if (!text)
        return {};
    return QString::fromWCharArray(text).toStdString();
}

std::wstring ToWide(const std::string &text) {
    return QString::fromStdString(text).toStdWString();
}

// `size` must be at least 1, as size - 1 wraps at zero. The loop looks at the first byte left out:
// "aé" is 61 C3 A9, so in a field of 3 the cut at A9 moves back to C3, "a" is stored and the other
// two bytes become zero.
void CopyField(char *field, size_t size, const std::string &text) {
    size_t n = std::min(size - 1, text.size());
    // A cut text ends on a whole UTF-8 character.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

std::string FileTitle(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

static char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(const std::string &a, const std::string &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

} // namespace imgxio
