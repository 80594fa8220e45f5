/*
 * Holds what the running program shares: path, title, folders, profile and, once LoadResources has
 * run, the resource libraries. Before that call strings come from the built-in table, skin bitmaps
 * from the built-in pictures, and the prefetch and select calls do nothing. Message boxes pass
 * through here too, so that the options can choose between the skinned box and the standard one.
 */
#include <lacewyn/services/program_context.h>

#include <lacewyn/services/app_folders.h>
#include <lacewyn/services/brand_copy.h>
#include <lacewyn/services/kv_message_box.h>
#include <lacewyn/services/profile_store.h>
#include <lacewyn/services/resource_modules.h>
#include <lacewyn/services/standard_message_box.h>
#include <lacewyn/shellutil/default_gui_font.h>

#include <QFileInfo>
#include <QGuiApplication>

namespace lacewyn {
namespace {

inline constexpr int kProjectsFolderStringId = 129;

} // namespace

// Members are initialized in declaration order, so title_ must be declared before folders_ and
// profile_, which are built from it. The title comes from the static string table because no
// library is loaded yet.
ProgramContext::ProgramContext(const QString &programPath)
    : programPath_(programPath), title_(ResourceModules::ProgramString(kAppTitleStringId)),
      folders_(BuildAppFolders(programPath, title_)), profile_(OpenProfileSettings(title_)) {}

ProgramContext::~ProgramContext() = default;

// Reads options_.graphicMode at this moment, so the options must be set first; a later change has
// no effect until this runs again.
void ProgramContext::LoadResources() {
    resources_ = std::make_unique<ResourceModules>(
        folders_.program, QFileInfo(programPath_).completeBaseName(), options_.graphicMode);
}

void ProgramContext::PrefetchSkinBitmaps(const std::vector<int> &ids) {
    if (resources_)
        resources_->PrefetchInterfaceBitmaps(ids);
}

void ProgramContext::CopyBrands(platform::FileOps &ops) {
    // The per-user folder goes first: when both folders hold a brand of the same name, the first
    // one found is copied.
    CopyBrandFiles({folders_.userData, folders_.program}, folders_.brand,
                   DeletedBrandsFromProfile(
                       Settings().GetProfileString(QStringLiteral("BRANDS"), QStringLiteral("DELETED"))),
                   ops);
}

QString ProgramContext::ProjectsFolder() const {
    return ResolveProjectsFolder(options_.projectsFolder, LoadString(kProjectsFolderStringId));
}

void ProgramContext::SelectInterfaceResources() {
    if (resources_)
        resources_->SelectInterfaceResources();
}

void ProgramContext::SelectLocalResources() {
    if (resources_)
        resources_->SelectLocalResources();
}

QString ProgramContext::ResolveProgramFile(const QString &name, bool forWrite) const {
    return lacewyn::ResolveProgramFile(folders_, name, forWrite);
}

QString ProgramContext::LoadString(int id) const {
    return resources_ ? resources_->LoadString(id) : ResourceModules::ProgramString(id);
}

QPixmap ProgramContext::LoadSkinBitmap(int id) const {
    if (!resources_)
        return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(id));
    // Leaves the local resources selected afterwards, whatever was selected before the call.
    resources_->SelectInterfaceResources();
    QPixmap pixmap = resources_->LoadBitmap(id);
    resources_->SelectLocalResources();
    return pixmap;
}

QString ProgramContext::DefaultGuiFontName() const {
    return GetDefaultGuiFontName();
}

int ProgramContext::StandardMessageBox(const QString &text, unsigned style, const QString &caption) {
    return ShowStandardMessageBox(text, style, caption.isEmpty() ? title_ : caption);
}

// The answer is a button id such as IDYES, whichever kind of box is shown.
int ProgramContext::KvMessageBox(const QString &text, unsigned style) {
    // A set the skinned box does not offer would show no button at all.
    if (options_.winInterface != kSkinnedLook || !KvMessageBoxHasButtonSet(style))
        return StandardMessageBox(text, style);
    CKvMessageBox box;
    box.SetText(text);
    box.SetStyle(style);
    return box.exec();
}

void ProgramContext::SetStatusText(const QString &text) {
    if (statusSink_)
        statusSink_(text);
}

} // namespace lacewyn
