/*
 * Holds an INI text as raw lines, each with its own ending, and classifies them again on each
 * lookup, so there is no parsed copy that could fall out of step with the text. A read goes from
 * FindSection to FindKey to the value on that line. Edits use the same search, then rewrite,
 * insert or erase whole lines, and Text joins what is left. The flat functions at the end load the
 * file anew on each call and turn exceptions into the fallback or false.
 */
#include <platform/ini/ini_file.h>

#include "ini_line.h"

#include <platform/atomicfile/atomic_file.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

using ini::ClassifyLine;
using ini::IniLine;
using ini::LineKind;
using ini::NamesEqual;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The "\n" has to go first, or the "\r" of a "\r\n" ending would not be at the back to be found.
// At most one of each is cut.
std::string_view WithoutEnding(std::string_view line) {
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string_view StripQuotes(std::string_view value) {
    // The size test stops a lone quote from counting as both the opening and the closing one. Only
    // the outer pair goes, so ""a"" becomes "a" with one pair left.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Refuses text that would read back as something else. ClassifyLine trims names, so a key stored
// as "k " would come back as "k", and one starting with ";" would come back as a comment. SetValue
// calls this before it touches a line, so a refusal leaves the file object unchanged.
void CheckStorable(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || ini::Trim(section) != section || HasLineBreak(section) ||
        section.find(']') != std::string_view::npos)
        throw IniError("the section name \"" + std::string(section) + "\" cannot be stored in an INI file");
    if (key.empty() || ini::Trim(key) != key || HasLineBreak(key) ||
        key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[')
        throw IniError("the key name \"" + std::string(key) + "\" cannot be stored in an INI file");
    if (HasLineBreak(value))
        throw IniError("the value of \"" + std::string(key) + "\" holds a line break");
}

} // namespace

IniFile IniFile::Parse(std::string_view text) {
    if (text.size() > kMaxBytes)
        throw IniError("INI text of " + std::to_string(text.size()) + " bytes is too large");
    IniFile file;
    // The first line break alone decides the ending for lines added later; existing lines keep
    // theirs even when the file mixes both. Text without a break keeps the default "\r\n".
    const size_t firstBreak = text.find('\n');
    // The test for 0 must come first: with a break at the very start, firstBreak - 1 would wrap
    // around and index outside the text.
    if (firstBreak != std::string_view::npos && (firstBreak == 0 || text[firstBreak - 1] != '\r'))
        file.eol_ = "\n";
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Counting the "\n" in keeps it with its line, so joining the lines gives the input back
        // exactly. The length is at least 1 here, which is what ends the loop.
        const size_t length = end == std::string_view::npos ? text.size() : end + 1;
        file.lines_.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return file;
}

IniFile IniFile::Load(const std::filesystem::path &file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return {};
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        throw IniError("cannot read \"" + file.string() + "\": " + ec.message());
    // Checked before reading, so that an oversized file is not pulled into memory first. Parse
    // applies the same limit to the bytes that were really read.
    if (size > kMaxBytes)
        throw IniError("\"" + file.string() + "\" is too large for an INI file");
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that did not open yields empty text as well, so without is_open the failure would
    // pass for an empty file.
    if (in.bad() || !in.is_open())
        throw IniError("cannot read \"" + file.string() + "\"");
    return Parse(text);
}

std::string_view IniFile::Content(size_t line) const {
    std::string_view text = WithoutEnding(lines_[line]);
    if (line == 0 && text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());
    return text;
}

std::optional<IniFile::Range> IniFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const IniLine line = ClassifyLine(Content(i));
        if (line.kind != LineKind::Section || !NamesEqual(line.name, section))
            continue;
        // The range runs to the next real header, whatever its name. For the lines "[A]", "x=1",
        // "[B]" section A gives header 0 and end 2. A header without "]" is not of kind Section
        // and so does not end the range.
        size_t end = i + 1;
        while (end < lines_.size() && ClassifyLine(Content(end)).kind != LineKind::Section)
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(const Range &range, std::string_view key) const {
    for (size_t i = range.header + 1; i < range.end; ++i) {
        const IniLine line = ClassifyLine(Content(i));
        // A key line without "=" matches too, and hides a later line of the same name that has a
        // value.
        if (line.kind == LineKind::Key && NamesEqual(line.name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const auto range = FindSection(section);
    const auto index = range ? FindKey(*range, key) : std::nullopt;
    if (!index)
        return std::nullopt;
    const IniLine line = ClassifyLine(Content(*index));
    // A bare "k" gives no value, whereas "k=" gives an empty one; GetString uses its fallback only
    // for the first.
    if (!line.hasValue)
        return std::nullopt;
    return std::string(StripQuotes(line.value));
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    auto value = Value(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

int32_t IniFile::GetInt(std::string_view section, std::string_view key, int32_t fallback) const {
    const auto value = Value(section, key);
    if (!value || value->empty())
        return fallback;
    // Windows reads the number from a 20-character buffer and lets it wrap around.
    std::string_view text = std::string_view(*value).substr(0, 19);
    // The sign has already used up one of the 19 characters kept above.
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // Unsigned arithmetic makes the wrap-around well defined: "4294967297" is 2^32 + 1 and ends up
    // as 1.
    uint32_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        number = number * 10u + static_cast<uint32_t>(c - '0');
    }
    // Negating before the cast stays in unsigned arithmetic: for "-5", 0 - 5 wraps to 4294967291,
    // which converts to -5.
    return static_cast<int32_t>(negative ? 0u - number : number);
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const IniLine line = ClassifyLine(Content(i));
        // Compares with the names gathered so far, so "[B]", "[a]", "[b]" lists B and a. The cost
        // grows with the square of the number of distinct names.
        if (line.kind == LineKind::Section &&
            std::ranges::none_of(names, [&](const std::string &name) { return NamesEqual(name, line.name); }))
            names.emplace_back(line.name);
    }
    return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> names;
    const auto range = FindSection(section);
    // The range is tested in the loop condition as well, because a missing section starts at 0 and
    // must not reach range->end.
    for (size_t i = range ? range->header + 1 : 0; range && i < range->end; ++i) {
        const IniLine line = ClassifyLine(Content(i));
        if (line.kind == LineKind::Key &&
            std::ranges::none_of(names, [&](const std::string &name) { return NamesEqual(name, line.name); }))
            names.emplace_back(line.name);
    }
    return names;
}

// Only the last line can lack a break, since Parse cuts after each "\n". Call this before adding a
// line at the end, or "x=1" and "[N]" would run together as "x=1[N]".
void IniFile::EndLastLine() {
    if (!lines_.empty() && !lines_.back().ends_with('\n'))
        lines_.back() += eol_;
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    CheckStorable(section, key, value);
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const auto range = FindSection(section);
    if (!range) {
        EndLastLine();
        lines_.push_back("[" + std::string(section) + "]" + eol_);
        lines_.push_back(keyLine + eol_);
        return;
    }
    if (const auto index = FindKey(*range, key)) {
        std::string &raw = lines_[*index];
        const std::string_view content = Content(*index);
        // This is 3 on a first line that carries the UTF-8 mark and 0 elsewhere; it lets the mark
        // survive the rewrite.
        const size_t contentStart = static_cast<size_t>(content.data() - raw.data());
        // Copied, not viewed, because raw is overwritten below. It is empty for an unfinished last
        // line, which therefore stays unfinished.
        const std::string ending(std::string_view(raw).substr(contentStart + content.size()));
        const IniLine line = ClassifyLine(content);
        // Keep the key as it was spelt, and its spacing around "=".
        const size_t nameEnd = static_cast<size_t>(line.name.data() - content.data()) + line.name.size();
        // For "  Key = old" the value starts at offset 8, so "  Key = " is kept. For a bare "  k
        // " the text is cut after the name and gets "=", giving "  k=".
        const std::string kept = line.hasValue ? std::string(content.substr(0, line.valueOffset))
                                               : std::string(content.substr(0, nameEnd)) + "=";
        // The right side is built completely before raw changes. After this, content and the views
        // in line no longer point at valid text.
        raw = raw.substr(0, contentStart) + kept + std::string(value) + ending;
        return;
    }
    // Starting at the header puts the first key of an empty section right below it. Otherwise the
    // last key wins, so blank lines and comments ahead of the next header stay below the new key.
    size_t after = range->header;
    for (size_t i = range->header + 1; i < range->end; ++i)
        if (ClassifyLine(Content(i)).kind == LineKind::Key)
            after = i;
    if (after + 1 == lines_.size())
        EndLastLine();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), keyLine + eol_);
}

// Erases the first match only, so a later line with the same key becomes the one that is read.
// Nothing happens when the section or key is missing.
void IniFile::RemoveKey(std::string_view section, std::string_view key) {
    const auto range = FindSection(section);
    if (const auto index = range ? FindKey(*range, key) : std::nullopt)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
}

void IniFile::RemoveSection(std::string_view section) {
    // Comments standing just above the next header belong to this range and go with it.
    if (const auto range = FindSection(section))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
}

std::string IniFile::Text() const {
    std::string text;
    for (const std::string &line : lines_)
        text += line;
    return text;
}

void IniFile::Save(const std::filesystem::path &file, std::string_view tempPrefix) const {
    AtomicFile out(file, tempPrefix);
    out.Write(Text());
    out.Commit();
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    const std::filesystem::path &file) {
    try {
        return IniFile::Load(file).GetString(section, key, fallback);
    } catch (const std::exception &) {
        return std::string(fallback);
    }
}

int32_t GetPrivateProfileInt(std::string_view section, std::string_view key, int32_t fallback,
                             const std::filesystem::path &file) {
    try {
        return IniFile::Load(file).GetInt(section, key, fallback);
    } catch (const std::exception &) {
        return fallback;
    }
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path &file) {
    try {
        IniFile ini = IniFile::Load(file);
        // A refused name or value throws here, before Save, so the file on disk is not touched.
        ini.SetValue(section, key, value);
        ini.Save(file);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace platform
