#pragma once
// The language library "<program base name>locres.so" and the skin library "langres.so",
// both loaded only from the program folder. Strings come from locres, then the program;
// skin bitmaps from langres (while it is the current module), then locres, then the program.
#include <platform/module/module_strings.h>

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace lacewyn {

class LoadedModule;

class ResourceModules {
public:
    // programFolder ends in "/". The skin library loads only when graphicMode is not 0.
    ResourceModules(const QString &programFolder, const QString &programBaseName, int graphicMode);
    ~ResourceModules();
    ResourceModules(const ResourceModules &) = delete;
    ResourceModules &operator=(const ResourceModules &) = delete;

    bool HasLanguageLibrary() const { return locres_ != nullptr; }
    bool HasSkinLibrary() const { return langres_ != nullptr; }

    // "" when neither the language library nor the program holds id.
    QString LoadString(int id) const;
    // The program's own string, whatever the language library says (the application title).
    static QString ProgramString(int id);

    // Makes the skin library the current module when it is loaded.
    void SelectInterfaceResources() { interfaceSelected_ = langres_ != nullptr; }
    // Makes the language library (or the program) the current module again.
    void SelectLocalResources() { interfaceSelected_ = false; }
    // A skin bitmap from the current module, falling through to the language library and the
    // program; a null pixmap when none holds id. Each is decoded once.
    QPixmap LoadBitmap(int id) const;
    // Starts decoding these skin bitmaps, as LoadBitmap finds them with the skin library
    // selected, one after another on a second thread; LoadBitmap takes each from there, waiting
    // for that one only.
    void PrefetchInterfaceBitmaps(const std::vector<int> &ids);

private:
    using Prefetched = std::pair<int, std::future<QImage>>;

    QImage ReadBitmap(int id, bool interface) const;
    // The prefetched picture of id, or a null image when it was not asked for.
    QImage TakePrefetched(int id) const;

    std::unique_ptr<LoadedModule> locres_;
    std::unique_ptr<LoadedModule> langres_;
    bool interfaceSelected_ = false;
    mutable QHash<int, QPixmap> bitmaps_[2]; // [0] local, [1] with the skin library selected
    mutable std::vector<Prefetched> prefetching_;
    // Last, so its thread is waited for before the libraries it reads from go.
    std::future<void> prefetcher_;
};

} // namespace lacewyn
