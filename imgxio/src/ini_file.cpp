/*
 * Holds an INI file as sections of raw lines, so that a rewrite keeps comments, blank lines and
 * order. Parse splits the text and records a key and value beside each line that has them; lookups
 * and edits use those, while Text joins the raw lines again for Save. Parse always puts a nameless
 * section at index 0 for lines before the first header. Searches start at index 1, so keys in that
 * section are written back but can't be looked up.
 */
#include "ini_file.h"

#include "atomic_write.h"
#include "text.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace imgxio {

static std::string Trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

IniFile IniFile::Parse(const std::string &text) {
    IniFile ini;
    ini.sections_.push_back({});
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // Dropping the carriage return here means that a file with CRLF endings is written back
        // with plain newlines.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::string line = Trim(raw);
        if (line.size() >= 2 && line.front() == '[') {
            size_t close = line.find(']');
            if (close != std::string::npos) {
                // The header keeps the whole raw line, so text after the bracket survives a
                // rewrite: "[ A ] x" is found as "A" but written unchanged.
                ini.sections_.push_back({Trim(line.substr(1, close - 1)), raw, {}});
                continue;
            }
        }
        Line entry{raw, {}, {}};
        size_t eq = line.find('=');
        // A line starting with ";" or "=" is kept as text without a key, so lookups pass over it.
        if (!line.empty() && line.front() != ';' && eq != std::string::npos && eq > 0) {
            // The first "=" splits the line, so "a=b=c" has key "a" and value "b=c".
            entry.key = Trim(line.substr(0, eq));
            entry.value = Trim(line.substr(eq + 1));
        }
        ini.sections_.back().lines.push_back(std::move(entry));
    }
    return ini;
}

IniFile IniFile::Load(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Parse({});
    // An empty file and an unreadable one both end up as just the nameless section.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text);
}

IniFile::Section *IniFile::Find(const std::string &name) {
    for (size_t i = 1; i < sections_.size(); ++i)
        if (EqualsNoCase(sections_[i].name, name))
            return &sections_[i];
    return nullptr;
}

const IniFile::Section *IniFile::Find(const std::string &name) const {
    // Casting const away is sound because the other overload only reads, and the result becomes
    // const again.
    return const_cast<IniFile *>(this)->Find(name);
}

std::optional<std::string> IniFile::Value(const std::string &section, const std::string &key) const {
    if (const Section *s = Find(section))
        for (const Line &line : s->lines)
            if (!line.key.empty() && EqualsNoCase(line.key, key))
                return line.value;
    return std::nullopt;
}

std::vector<std::string> IniFile::Keys(const std::string &section) const {
    std::vector<std::string> keys;
    if (const Section *s = Find(section))
        for (const Line &line : s->lines)
            if (!line.key.empty())
                keys.push_back(line.key);
    return keys;
}

void IniFile::SetValue(const std::string &section, const std::string &key, const std::string &value) {
    Section *s = Find(section);
    if (!s) {
        // Adding a section may move the others in memory, so the pointer is taken afterwards.
        sections_.push_back({section, "[" + section + "]", {}});
        s = &sections_.back();
    }
    for (Line &line : s->lines)
        if (!line.key.empty() && EqualsNoCase(line.key, key)) {
            line.value = value;
            // The raw line must change along with the value, since Text writes only raw lines. The
            // key keeps its spelling in the file, but spaces around "=" are lost.
            line.text = line.key + "=" + value;
            return;
        }
    // New keys go after the section's last key, ahead of trailing blank lines.
    size_t at = s->lines.size();
    // With lines "a=1", "", "" the position moves from 3 back to 1, so the new key lands right
    // below "a=1". A comment stops the search.
    while (at > 0 && s->lines[at - 1].key.empty() && Trim(s->lines[at - 1].text).empty())
        --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), Line{key + "=" + value, key, value});
}

void IniFile::RemoveSection(const std::string &section) {
    for (size_t i = 1; i < sections_.size(); ++i)
        if (EqualsNoCase(sections_[i].name, section)) {
            // Only the first match goes; a later section of the same name would then be the one
            // found.
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

std::string IniFile::Text() const {
    std::string out;
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (i > 0)
            out += sections_[i].header + "\n";
        for (const Line &line : sections_[i].lines)
            out += line.text + "\n";
    }
    return out;
}

bool IniFile::Save(const std::string &path) const {
    std::string text = Text();
    return WriteFileAtomically(path, text.data(), text.size());
}

} // namespace imgxio
