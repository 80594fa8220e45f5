#pragma once
// Private-profile INI files as Windows reads and writes them: section and key names compare
// without regard to case, the first matching section and the first matching key in it win,
// names and values are trimmed, and lines starting with ";" are comments. Changes touch only
// the lines they must, so the rest of the file stays byte for byte as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IniFile {
public:
    // Larger files are refused rather than read: no INI file of the program comes near this.
    static constexpr size_t kMaxBytes = 8 * 1024 * 1024;

    IniFile() = default;
    // Throw IniError when the text is too large or the file cannot be read. A missing file
    // loads as an empty one, as the private-profile functions treat it.
    static IniFile Parse(std::string_view text);
    static IniFile Load(const std::filesystem::path &file);

    // No value for a missing key or a key line without "="; one pair of matching quotes
    // around the value is removed.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Windows' reading of a number: leading decimal digits with an optional sign, 0 when there
    // are none, the fallback only when the value is missing or empty.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t fallback) const;
    // First spellings, in file order, each name once.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

    // Replace the first matching key's value in place, or add the key after the section's last
    // key, or add the section at the end. Throw IniError for names or values the format cannot
    // hold (line breaks, "]" in a section, "=" in a key, leading ";" or "[" in a key).
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void RemoveKey(std::string_view section, std::string_view key);
    // Removes the first matching section with its lines up to the next section.
    void RemoveSection(std::string_view section);

    std::string Text() const;
    // Through platform/atomicfile; throws AtomicFileError.
    void Save(const std::filesystem::path &file, std::string_view tempPrefix = "~vx") const;

private:
    struct Range {
        size_t header; // index of the section line
        size_t end;    // one past its last line
    };
    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<size_t> FindKey(const Range &range, std::string_view key) const;
    std::string_view Content(size_t line) const;
    void EndLastLine();

    std::vector<std::string> lines_; // each with its own line ending
    std::string eol_ = "\r\n";
};

// The flat private-profile functions. Reads answer the fallback when the file is missing,
// unreadable or too large; the write answers false on any failure and leaves the file as it was.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    const std::filesystem::path &file);
int32_t GetPrivateProfileInt(std::string_view section, std::string_view key, int32_t fallback,
                             const std::filesystem::path &file);
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path &file);

} // namespace platform
