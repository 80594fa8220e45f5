#pragma once
// The plug-in descriptor: a small XML file in a shared folder that tells the maker's other
// applications where the program is and how to start it with one image file. The register
// switch writes it, the unregister switch deletes it.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace lacewyn {

inline constexpr int kStrPluginText = 56;
inline constexpr int kProgramIconResource = 102;

struct PluginDescriptorInfo {
    QString folder;       // where descriptors live, without a trailing "/"
    QString programPath;  // the program file
    uint32_t version = 0; // major in the high word, minor in the low word
    QString text;         // the text shown for the program; line feeds become "|"
};

// The descriptor's file name in folder: "Lacewyn.%02hx.%02hx.kvplugin".
QString PluginDescriptorPath(const PluginDescriptorInfo &info);
// The descriptor's document (UTF-8 with a declaration, no indentation); none when a text
// holds characters XML 1.0 cannot carry.
std::optional<QByteArray> BuildPluginDescriptor(const PluginDescriptorInfo &info);
// register: writes the descriptor through a save file (the old one stays when writing fails);
// otherwise deletes it. Answers whether that succeeded; a missing file to delete is success.
bool WritePluginDescriptorFile(bool reg, const PluginDescriptorInfo &info);

// The shared folder of descriptors: the per-user data folder's "Korvane/PLUGINS".
QString PluginDescriptorFolder();
// Makes the folders of path exist; with fallback a path that cannot be made becomes the
// temporary folder. Answers whether path exists afterwards. A trailing "/" is kept.
bool EnsureFolder(QString &path, bool fallback);
// The program file's version as major << 16 | minor: an empty path or the running program
// gives the build's version, other files 0 (they carry no version block).
uint32_t ReadFileVersion(const QString &path);

// The register and unregister switches: the descriptor of the running program with its
// string 56 as text. Failures are silent.
void WritePluginDescriptor(bool reg);

} // namespace lacewyn
