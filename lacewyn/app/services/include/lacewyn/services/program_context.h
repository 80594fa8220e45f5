#pragma once
// The program's application context: its folders beside the program and per user, the
// settings profile named after its own title, its options, its resource libraries and
// message boxes.
#include <lacewyn/appcontext.h>
#include <platform/atomicfile/file_ops.h>

#include <memory>
#include <vector>

namespace lacewyn {

class ResourceModules;

class ProgramContext : public AppContext {
public:
    // programPath is the program's own file. Settles the folders; resources load later, once
    // the graphic mode is known (LoadResources).
    explicit ProgramContext(const QString &programPath);
    ~ProgramContext() override;

    // Loads the language and (when Options().graphicMode is not 0) skin libraries.
    void LoadResources();
    // Decodes these skin bitmaps on a second thread from now on, for LoadSkinBitmap.
    void PrefetchSkinBitmaps(const std::vector<int> &ids);
    // Copies the brand files of the program and per-user data folders into DATA, leaving out the
    // brands the user deleted in the brand manager.
    void CopyBrands(platform::FileOps &ops = platform::FileOps::System());
    // The projects folder option, or the default when it is empty; created when missing.
    QString ProjectsFolder() const;

    void SelectInterfaceResources();
    void SelectLocalResources();

    const AppFolders &Folders() const override { return folders_; }
    QString ResolveProgramFile(const QString &name, bool forWrite) const override;
    Profile &Settings() override { return profile_; }
    AppOptions &Options() override { return options_; }
    QString LoadString(int id) const override;
    QPixmap LoadSkinBitmap(int id) const override;
    const ChartSymbolTable &SymbolTable() const override { return symbolTable_; }
    QString DefaultGuiFontName() const override;
    int StandardMessageBox(const QString &text, unsigned style, const QString &caption = {}) override;
    int KvMessageBox(const QString &text, unsigned style) override;
    void SetStatusText(const QString &text) override;

    // The main frame shows status texts once it exists.
    void SetStatusSink(std::function<void(const QString &)> sink) { statusSink_ = std::move(sink); }

private:
    QString programPath_;
    QString title_;
    AppFolders folders_;
    Profile profile_;
    AppOptions options_;
    std::unique_ptr<ResourceModules> resources_;
    std::function<void(const QString &)> statusSink_;
    static constexpr ChartSymbolTable symbolTable_ = BuildChartSymbolTable();
};

} // namespace lacewyn
