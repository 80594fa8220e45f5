/*
 * Finds strings and bitmaps by id, first in the optional libraries beside the program and then in
 * what the program itself carries. Opening a LoadedModule makes its Qt resources readable by path
 * and its string table searchable. Bitmaps are decoded on request or ahead of time by one
 * background thread, and the finished pixmaps are cached separately for the local and the
 * interface selection.
 */
#include <lacewyn/services/resource_modules.h>

#include <lacewyn/services/program_strings.h>

#include <QFileInfo>
#include <QImageReader>
#include <QtDebug>

#include <algorithm>

#include <dlfcn.h>

namespace lacewyn {

// A resource library: its Qt resources register while it is loaded; its string table is used
// only when it is sorted as the format requires.
class LoadedModule {
public:
    // A missing file gives null without a warning, since the lookups have fallbacks; a file that
    // is there but does not load is reported.
    static std::unique_ptr<LoadedModule> Open(const QString &path) {
        if (!QFileInfo(path).isFile())
            return nullptr;
        // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL
        // keeps one library's symbols from serving another.
        void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            qWarning("cannot load %s: %s", qUtf8Printable(path), ::dlerror());
            return nullptr;
        }
        return std::unique_ptr<LoadedModule>(new LoadedModule(handle, path));
    }
    // Unloading takes the string table with it, so a pointer from FindString must be copied while
    // the module lives, as LoadString does.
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
        // A count of zero with null entries is accepted and leaves an empty table.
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
QImage ReadPngPicture(const QString &path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

ResourceModules::ResourceModules(const QString &programFolder, const QString &programBaseName,
                                 int graphicMode)
    : locres_(LoadedModule::Open(programFolder + programBaseName + QStringLiteral("locres.so"))) {
    if (graphicMode != 0)
        langres_ = LoadedModule::Open(programFolder + QStringLiteral("langres.so"));
}

// Defined here because deleting a LoadedModule needs its complete type.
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

// Takes the first picture that can be read: langres when interface is set, then locres, then the
// built-in bitmaps. The result is null when none has the id.
QImage ResourceModules::ReadBitmap(int id, bool interface) const {
    const QString name = QStringLiteral("/%1.png").arg(id);
    QImage picture;
    if (interface)
        picture = ReadPngPicture(QStringLiteral(":/langres") + name);
    if (picture.isNull() && locres_)
        picture = ReadPngPicture(QStringLiteral(":/locres") + name);
    if (picture.isNull())
        picture = ReadPngPicture(QStringLiteral(":/bitmaps") + name);
    return picture;
}

QPixmap ResourceModules::LoadBitmap(int id) const {
    QHash<int, QPixmap> &cache = bitmaps_[interfaceSelected_ ? 1 : 0];
    if (const auto found = cache.constFind(id); found != cache.constEnd())
        return *found;
    // The thread read its pictures with interface set exactly when langres_ is loaded, so they fit
    // only a selection that matches this; otherwise the picture is read afresh.
    QImage picture = interfaceSelected_ == (langres_ != nullptr) ? TakePrefetched(id) : QImage();
    if (picture.isNull())
        picture = ReadBitmap(id, interfaceSelected_);
    QPixmap pixmap = QPixmap::fromImage(std::move(picture));
    // A null pixmap is cached as well, so an id without a picture is searched for once per
    // selection.
    cache.insert(id, pixmap);
    return pixmap;
}

void ResourceModules::PrefetchInterfaceBitmaps(const std::vector<int> &ids) {
    std::vector<std::promise<QImage>> promises(ids.size());
    // The futures are listed before the thread starts, so a LoadBitmap that follows at once waits
    // for the thread's picture instead of decoding it again.
    for (std::size_t i = 0; i < ids.size(); ++i)
        prefetching_.emplace_back(ids[i], promises[i].get_future());
    // In the order asked for, each handed over as soon as it is decoded; pixmaps belong to the
    // GUI thread, so the thread makes images only.
    prefetcher_ = std::async(std::launch::async, [this, ids, promises = std::move(promises)]() mutable {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            try {
                promises[i].set_value(ReadBitmap(ids[i], langres_ != nullptr));
            } catch (...) {
                // The exception is passed to whoever takes this picture, and the loop goes on with
                // the next id.
                promises[i].set_exception(std::current_exception());
            }
        }
    });
}

QImage ResourceModules::TakePrefetched(int id) const {
    const auto found = std::ranges::find(prefetching_, id, &Prefetched::first);
    if (found == prefetching_.end())
        return {};
    // Blocks until the thread has delivered this picture. A future gives its value once, so the
    // entry is then removed.
    QImage picture = found->second.get();
    prefetching_.erase(found);
    return picture;
}

} // namespace lacewyn
