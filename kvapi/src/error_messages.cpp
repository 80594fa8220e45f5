/*
 * Turns an error code into the text a user reads. FindErrorMessage maps the code to a string id
 * and argument kinds, LibraryString fetches the text of that id, and FormatErrorMessage fills its
 * conversions from ErrorArguments; ErrorMessageText puts an error head before the result and cuts
 * it to size. Both tables are constant, so the functions share no changing state. The kinds in a
 * kMessages row must agree with the conversions in the kStrings text it names, because that text
 * reaches snprintf as the format.
 */
#include "error_messages.h"

#include "library_strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace kvapi {
namespace {

struct LibraryText {
    int id;
    const char *text;
};

// Sorted by id.
constexpr LibraryText kStrings[] = {
    {100, "More "},
    {111, kToolManagerCaption},
    {120, "Sorry, pane help is not available\nin module '%s'!"},
    {140, kRegistrationUnknown},
    {141, kRegistrationErrorHead},
    {142, "Can't load tool DLL '%s'!"},
    {143, "No entry point in tool DLL '%s'!"},
    {144, "Can't register tool DLL '%s'!"},
    {151, "ERROR:\nInternal error in Vellix module!"},
    {152, "ERROR:\nInternal error in tool '%s'!"},
    {153, "#%d: file %s,line %d"},
    {154, "#%d"},
    {155, "UNKNOWN"},
    {156, "ERROR in tool '%s':\nUnknown internal error!"},
    {157, "ERROR in tool '%s':\nUnacceptable conditions for execution!"},
    {158, "Action terminated by user"},
    {160, "ERROR:\n"},
    {161, "ERROR in tool '%s':\n"},
    {162, "Out of memory!"},
    {163, "Can't read from file!"},
    {164, "Can't read from file '%s'!"},
    {165, "Can't write to file!"},
    {166, "Can't write to file '%s'!"},
    {167, "No free space on disk!"},
    {168, "No free space on disk %s:!"},
    {169, "Can't create file!"},
    {170, "Can't create file '%s'!"},
    {171, "Can't open file!"},
    {172, "Can't open file '%s'!"},
    {173, "Bad fragment file!"},
    {174, "Bad fragment file '%s'!"},
    {175, "Incompatible fragment version!"},
    {176, "Incompatible fragment version in file '%s'!"},
    {177, "Invalid fragment data on Clipboard!"},
    {178, "Can't load tool DLL!"},
    {179, "Can't load tool DLL '%s'!"},
    {180, "Can't create tool!"},
    {181, "Can't create tool '%s'!"},
    {182, "Executing tool needs backup to be created!"},
    {183, "Tool '%s' needs backup to be created!"},
    {184, "Tool can't work with this type of images!"},
    {185, "Tool '%s' can't work with %s images!"},
    {186, "Smooth edge option 'Insert result' is not compatible with this type of images!"},
    {187, "Smooth edge option 'Insert result' is not compatible with %s images!"},
    {188, "Select whole image"},
    {189, "Select rectangle"},
    {190, "Select text area"},
    {191, "Select ellipse"},
    {192, "Select line"},
    {193, "Select polygon"},
    {194, "Magic Wand"},
    {195, "Select by pen"},
    {196, "Select art text area"},
    {197, "Smart Select"},
    {1021, "Selecting similar colours"},
};

// kinds holds at most three letters and the closing zero. Code 55 has "ss" because string 185 has
// two %s conversions; a row with "" names a text that takes no argument.
constexpr ErrorMessageRow kMessages[] = {
    {16, "", 162},  {18, "", 163},  {19, "s", 164}, {20, "", 165},  {21, "s", 166}, {22, "", 167},
    {23, "s", 168}, {24, "", 169},  {25, "s", 170}, {26, "", 171},  {27, "s", 172}, {32, "", 173},
    {33, "s", 174}, {34, "", 175},  {35, "s", 176}, {36, "", 177},  {48, "", 178},  {49, "s", 179},
    {50, "", 180},  {51, "s", 181}, {52, "", 182},  {53, "s", 183}, {54, "", 184},  {55, "ss", 185},
    {56, "", 186},  {57, "s", 187},
};

// One piece of a message with its single argument, from the library's own table.
template <typename... Values> std::string FormatPiece(const std::string &piece, Values... values) {
    // snprintf cuts the piece at 511 characters and still terminates it. It also turns "%%" into
    // "%", so pieces need no Unescape. The types of values must fit the conversions in piece,
    // which the compiler can't check here.
    char text[512];
    std::snprintf(text, sizeof text, piece.c_str(), values...);
    return text;
}

// Keeps the first "%" of a pair and skips the second: "50%% done" becomes "50% done". A single "%"
// stays as it is.
std::string Unescape(const std::string &text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        plain += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
            ++i;
    }
    return plain;
}

// The index of the next "%" that is not part of "%%", from position from on.
size_t NextConversion(const std::string &text, size_t from) {
    // Stepping by 2 jumps over a whole "%%", so its second half is not taken for a conversion. A
    // "%" at the very end of the text does count as one.
    for (size_t at = text.find('%', from); at != std::string::npos; at = text.find('%', at + 2))
        if (at + 1 >= text.size() || text[at + 1] != '%')
            return at;
    return std::string::npos;
}

} // namespace

// A binary search, so a new entry in kStrings must keep the ids ascending. For a gap such as 112
// the search lands on 120, the ids differ and the result is "". The result is never null and
// points to constant text.
const char *LibraryString(int id) {
    const auto found = std::ranges::lower_bound(kStrings, id, {}, &LibraryText::id);
    return found != std::end(kStrings) && found->id == id ? found->text : "";
}

const ErrorMessageRow *FindErrorMessage(int code) {
    // Searches from the end, so if a code were listed twice the later row would win.
    for (auto row = std::rbegin(kMessages); row != std::rend(kMessages); ++row)
        if (row->code == code)
            return &*row;
    return nullptr;
}

std::string FormatErrorMessage(const std::string &text, const char (&kinds)[4], const ErrorArguments &args) {
    // "%%" never splits a piece, and the head before the first conversion prints it as "%".
    size_t start = NextConversion(text, 0);
    // With no conversion start is npos, so the head is the whole text and the loop below does not
    // run.
    std::string result = Unescape(text.substr(0, start));
    // For "Tool '%s' can't work with %s images!" and kinds "ss" the head is "Tool '" and the
    // pieces are "%s' can't work with " and "%s images!". When the kinds run out first, the text
    // from the next conversion on is dropped.
    for (size_t i = 0; i < 4 && kinds[i] && start != std::string::npos; ++i) {
        const size_t end = NextConversion(text, start + 1);
        const std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
        switch (kinds[i]) {
        case 'd':
            // Slot i counts across the three arrays: kinds "ds" would read ints[0] and then
            // strings[1]. Argument text is appended without being scanned again, so a "%" in a
            // file name stays literal.
            result += FormatPiece(piece, args.ints[i]);
            break;
        case 'l':
            result += FormatPiece(piece, args.longs[i]);
            break;
        case 's':
            result += FormatPiece(piece, args.strings[i] ? args.strings[i]->c_str() : "???");
            break;
        default:
            break;
        }
        start = end;
    }
    return result;
}

std::string ErrorMessageText(int code, const std::optional<std::string> &displayName,
                             const ErrorArguments &args, size_t size) {
    std::string text;
    if (const ErrorMessageRow *row = FindErrorMessage(code)) {
        // Code 19 with the string "a.bmp" and no display name gives "ERROR:\nCan't read from file
        // 'a.bmp'!"; with a display name the head names the tool instead. A code without a row
        // gets the internal error text and args go unused.
        text = displayName ? FormatLibraryString(161, *displayName) : LibraryString(160);
        text +=
            FormatErrorMessage(std::string(LibraryString(row->stringId)).substr(0, 256), row->kinds, args);
    } else {
        text = displayName ? FormatLibraryString(152, *displayName) : LibraryString(151);
    }
    // A size of 0 means no limit. The test also keeps size - 1 from wrapping around.
    if (size > 0 && text.size() > size - 1)
        text.resize(size - 1);
    return text;
}

std::string FormatLibraryString(int id, int value) {
    return FormatPiece(LibraryString(id), value);
}

std::string LocationDetail(int code, const std::string &source, int line) {
    return FormatPiece(LibraryString(153), code, source.c_str(), line);
}

std::string FormatLibraryString(int id, const std::string &value) {
    return FormatOneString(LibraryString(id), value);
}

} // namespace kvapi
