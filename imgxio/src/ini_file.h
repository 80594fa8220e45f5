#pragma once
// A small private-profile INI file: sections and keys compared without regard to ASCII case,
// the first match wins, values trimmed, ";" comments, key order and other sections kept on
// rewrite. Stands in for platform/ini until that lands; callers use only this interface.
#include <optional>
#include <string>
#include <vector>

namespace imgxio {

class IniFile {
public:
    // Parses text; never fails (lines that are neither sections nor keys are kept as they stand).
    static IniFile Parse(const std::string &text);
    // Loads a file; a missing or unreadable file gives an empty one.
    static IniFile Load(const std::string &path);

    std::optional<std::string> Value(const std::string &section, const std::string &key) const;
    // Key names of a section in file order (empty when the section is missing).
    std::vector<std::string> Keys(const std::string &section) const;
    void SetValue(const std::string &section, const std::string &key, const std::string &value);
    void RemoveSection(const std::string &section);

    std::string Text() const;
    // Writes through a temporary file renamed over `path`; false on any failure (the old
    // file then stays as it was).
    bool Save(const std::string &path) const;

private:
    struct Line {
        std::string text; // the line as written (for keys rebuilt on change)
        std::string key;  // empty for non-key lines
        std::string value;
    };
    struct Section {
        std::string name; // empty for lines before the first section
        std::string header;
        std::vector<Line> lines;
    };
    Section *Find(const std::string &name);
    const Section *Find(const std::string &name) const;
    std::vector<Section> sections_;
};

} // namespace imgxio
