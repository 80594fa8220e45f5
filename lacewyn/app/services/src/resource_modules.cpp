#include <lacewyn/services/resource_modules.h>

#include <lacewyn/services/program_strings.h>

#include <QFileInfo>
#include <QImageReader>
#include <QtDebug>

#include <dlfcn.h>

namespace lacewyn {

// A resource library: its Qt resources register while it is loaded; its string table is used
// only when it is sorted as the format requires.
class LoadedModule {
public:
    static std::unique_ptr<LoadedModule> Open(const QString &path) {
        if (!QFileInfo(path).isFile())
            return nullptr;
        void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            qWarning("cannot load %s: %s", qUtf8Printable(path), ::dlerror());
            return nullptr;
        }
        return std::unique_ptr<LoadedModule>(new LoadedModule(handle, path));
    }
    ~LoadedModule() { ::dlclose(handle_); }
    LoadedModule(const LoadedModule &) = delete;
    LoadedModule &operator=(const LoadedModule &) = delete;

    const char *FindString(int id) const {
        return strings_.empty() ? nullptr : platform::FindModuleString(strings_, id);
    }

private:
    LoadedModule(void *handle, const QString &path) : handle_(handle) {
        const auto *table = static_cast<const platform::KvModuleStringTable *>(
            ::dlsym(handle, platform::kModuleStringsSymbol));
        if (!table || (table->count > 0 && !table->entries))
            return;
        const std::span<const platform::KvModuleString> entries(table->entries, table->count);
        if (platform::IsStrictlySorted(entries))
            strings_ = entries;
        else
            qWarning("the string table of %s is not sorted; it is ignored", qUtf8Printable(path));
    }

    void *handle_;
    std::span<const platform::KvModuleString> strings_;
};

namespace {

// A picture read as the PNG its name says, by Qt's own reader: letting the reader guess would first
// load every image format plug-in (and libtiff, libwebp, libjpeg...) to ask whether one reads PNG.
QPixmap LoadPngPicture(const QString &path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

ResourceModules::ResourceModules(const QString &programFolder, const QString &programBaseName,
                                 int graphicMode)
    : locres_(LoadedModule::Open(programFolder + programBaseName + QStringLiteral("locres.so"))) {
    if (graphicMode != 0)
        langres_ = LoadedModule::Open(programFolder + QStringLiteral("langres.so"));
}

ResourceModules::~ResourceModules() = default;

QString ResourceModules::LoadString(int id) const {
    if (locres_)
        if (const char *text = locres_->FindString(id))
            return QString::fromUtf8(text);
    return ProgramString(id);
}

QString ResourceModules::ProgramString(int id) {
    const char *text = platform::FindModuleString(ProgramStrings(), id);
    return text ? QString::fromUtf8(text) : QString();
}

QPixmap ResourceModules::LoadBitmap(int id) const {
    QHash<int, QPixmap> &cache = bitmaps_[interfaceSelected_ ? 1 : 0];
    if (const auto found = cache.constFind(id); found != cache.constEnd())
        return *found;
    QPixmap pixmap;
    const QString name = QStringLiteral("/%1.png").arg(id);
    if (interfaceSelected_)
        pixmap = LoadPngPicture(QStringLiteral(":/langres") + name);
    if (pixmap.isNull() && locres_)
        pixmap = LoadPngPicture(QStringLiteral(":/locres") + name);
    if (pixmap.isNull())
        pixmap = LoadPngPicture(QStringLiteral(":/bitmaps") + name);
    cache.insert(id, pixmap);
    return pixmap;
}

} // namespace lacewyn
