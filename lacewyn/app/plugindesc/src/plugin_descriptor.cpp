/*
 * Builds the descriptor of the running program and writes or deletes it in the shared folder.
 * WritePluginDescriptor gathers folder, program path, version and text, then hands them to
 * WritePluginDescriptorFile, which derives the file name from the version and, when registering,
 * the XML from all but the folder and version. The folder must exist before anything is written,
 * so it is made first. Each step reports failure by its result, and the outermost function drops
 * it.
 */
#include <lacewyn/plugindesc/plugin_descriptor.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/build_version.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamWriter>

namespace lacewyn {
namespace {

// XML 1.0 carries tab, line feed, carriage return and everything from the space on, except
// lone surrogates and U+FFFE/U+FFFF.
bool XmlCanCarry(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit)) {
            // A high surrogate counts only together with the low one after it; at the end of the
            // text or before anything else it is a lone half.
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            // Steps over the low half, which the next round would otherwise reject as lone.
            ++i;
        } else if (QChar::isLowSurrogate(unit) || unit == 0xFFFE || unit == 0xFFFF ||
                   (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r')) {
            return false;
        }
    }
    return true;
}

} // namespace

QString PluginDescriptorPath(const PluginDescriptorInfo &info) {
    // Each half of the version becomes at least two lower-case hex digits: 0x0004000A gives
    // "Lacewyn.04.0a.kvplugin". The casts match the short that %hx expects.
    return info.folder + QString::asprintf("/Lacewyn.%02hx.%02hx.kvplugin",
                                           static_cast<unsigned short>(info.version >> 16),
                                           static_cast<unsigned short>(info.version & 0xFFFF));
}

std::optional<QByteArray> BuildPluginDescriptor(const PluginDescriptorInfo &info) {
    const QString icon = QStringLiteral("%1,%2").arg(info.programPath).arg(kProgramIconResource);
    QString text = info.text;
    // Turns "A\nB" into "A|B" before the check and the attribute are made.
    text.replace(u'\n', u'|');
    if (!XmlCanCarry(info.programPath) || !XmlCanCarry(text))
        return std::nullopt;
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("kvplugin"));
    // Attributes written after an empty element belong to it until the next element starts, so the
    // order of these calls shapes the document.
    xml.writeEmptyElement(QStringLiteral("general"));
    xml.writeAttribute(QStringLiteral("path"), info.programPath);
    xml.writeAttribute(QStringLiteral("icon"), icon);
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("exe"));
    xml.writeAttribute(QStringLiteral("call"), QStringLiteral("cmdline"));
    xml.writeStartElement(QStringLiteral("plugins"));
    xml.writeStartElement(QStringLiteral("plugin"));
    xml.writeEmptyElement(QStringLiteral("interface"));
    xml.writeAttribute(QStringLiteral("icon"), icon);
    xml.writeAttribute(QStringLiteral("text"), text);
    xml.writeAttribute(QStringLiteral("group"), QStringLiteral("3"));
    xml.writeEmptyElement(QStringLiteral("special"));
    xml.writeAttribute(QStringLiteral("mode"), QStringLiteral("browse"));
    xml.writeAttribute(QStringLiteral("files-type"), QStringLiteral("image"));
    xml.writeAttribute(QStringLiteral("files-count-min"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("files-count-max"), QStringLiteral("1"));
    // Also closes the elements still open here: plugin, plugins and kvplugin.
    xml.writeEndDocument();
    if (xml.hasError())
        return std::nullopt;
    return document;
}

bool WritePluginDescriptorFile(bool reg, const PluginDescriptorInfo &info) {
    const QString path = PluginDescriptorPath(info);
    // Deleting needs just the file name, so it works even when the text could not be put into XML.
    if (!reg)
        return !QFileInfo::exists(path) || QFile::remove(path);
    const auto document = BuildPluginDescriptor(info);
    if (!document)
        return false;
    // Data goes to a temporary file that replaces the old descriptor at commit; any return before
    // that leaves the old one in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(*document) != document->size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString PluginDescriptorFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty result tells the caller that no data folder is known; appending to it would give a
    // path at the file system's root.
    return data.isEmpty() ? QString() : data + QStringLiteral("/Korvane/PLUGINS");
}

bool EnsureFolder(QString &path, bool fallback) {
    // The size check keeps the root "/" whole, since chopping it would leave an empty path.
    const bool trailing = path.endsWith(u'/') && path.size() > 1;
    if (trailing)
        path.chop(1);
    if (!path.isEmpty() && !QFileInfo::exists(path))
        QDir().mkpath(path);
    // Tests for a directory, not mere existence, so a plain file of that name also leads to the
    // temporary folder.
    if (fallback && (path.isEmpty() || !QFileInfo(path).isDir())) {
        path = QDir::tempPath();
        if (path.endsWith(u'/') && path.size() > 1)
            path.chop(1);
    }
    // Asked before the slash is put back; the result of mkpath is not needed because this looks at
    // what is there now.
    const bool exists = !path.isEmpty() && QFileInfo(path).isDir();
    if (trailing)
        path += u'/';
    return exists;
}

uint32_t ReadFileVersion(const QString &path) {
    // Canonical paths resolve links, so a link to the running program counts as the program. A
    // missing file has an empty canonical path, differs from it and gives 0.
    if (!path.isEmpty() && QFileInfo(path).canonicalFilePath() !=
                               QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return 0;
    return (static_cast<uint32_t>(kBuildVersionMajor) << 16) | static_cast<uint32_t>(kBuildVersionMinor);
}

void WritePluginDescriptor(bool reg) {
    PluginDescriptorInfo info;
    info.folder = PluginDescriptorFolder();
    if (info.folder.isEmpty() || !EnsureFolder(info.folder, false))
        return;
    info.programPath = QCoreApplication::applicationFilePath();
    // The empty path selects the build's own version without comparing files.
    info.version = ReadFileVersion({});
    info.text = App().LoadString(kStrPluginText);
    WritePluginDescriptorFile(reg, info);
}

} // namespace lacewyn
