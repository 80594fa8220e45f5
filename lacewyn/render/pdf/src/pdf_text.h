#pragma once
// Locale-independent text building for the PDF writer: numbers never take a decimal comma.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

class PdfText {
public:
    PdfText &operator<<(std::string_view text) {
        text_.append(text);
        return *this;
    }
    PdfText &operator<<(std::int64_t number) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        text_.append(digits, end);
        return *this;
    }
    PdfText &operator<<(int number) { return *this << static_cast<std::int64_t>(number); }
    PdfText &operator<<(unsigned number) { return *this << static_cast<std::int64_t>(number); }
    // Fixed point with two decimals, as "%.2f" in the C locale.
    PdfText &Fixed2(double number) {
        char digits[48];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed, 2).ptr;
        text_.append(digits, end);
        return *this;
    }
    PdfText &ZeroPadded10(std::int64_t number) {
        const std::string digits = std::to_string(number);
        text_.append(digits.size() < 10 ? 10 - digits.size() : 0, '0');
        text_.append(digits);
        return *this;
    }
    const std::string &str() const { return text_; }

private:
    std::string text_;
};
