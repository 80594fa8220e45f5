#pragma once
// The texts of error codes: the library's string table, the message table of codes with the
// kinds of their arguments, and the piecewise formatting of a row.
#include <array>
#include <optional>
#include <string>

namespace kvapi {

// The library's string id, or an empty text when it has none.
const char *LibraryString(int id);

struct ErrorArguments {
    std::array<int, 4> ints{};
    std::array<long, 4> longs{};
    std::array<std::optional<std::string>, 4> strings; // unset prints "???"
};

// The row of code in the message table: its argument kinds ("d", "l", "s" per argument) and
// its message string id; null when the table has no such code.
struct ErrorMessageRow {
    int code;
    char kinds[4];
    int stringId;
};
const ErrorMessageRow *FindErrorMessage(int code);

// Formats text piece by piece: each piece from one "%" conversion to the next single "%" takes
// argument slot i of the kind kinds[i]; stops after as many conversions as there are kinds.
std::string FormatErrorMessage(const std::string &text, const char (&kinds)[4], const ErrorArguments &args);

// The message of code (at most size - 1 characters); displayName is the tool's name when the
// error is a tool's.
std::string ErrorMessageText(int code, const std::optional<std::string> &displayName,
                             const ErrorArguments &args, size_t size = 260);

// printf with one int or one string, for the library's own texts (never a caller's format).
std::string FormatLibraryString(int id, int value);
std::string FormatLibraryString(int id, const std::string &value);
// "#code: file source,line line".
std::string LocationDetail(int code, const std::string &source, int line);

} // namespace kvapi
