#include <lacewyn/hostsite/host_site.h>

#include "host_services.h"
#include "host_state.h"

#include <lacewyn/appcontext.h>
#include <platform/folders/user_folders.h>

#include <QDir>
#include <QMessageBox>
#include <QRegion>
#include <QWidget>

#include <array>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace lacewyn {
namespace {

constexpr uint32_t Version(int callbacks) {
    return (static_cast<uint32_t>(callbacks) << 16) | 1;
}

// Unsupported callbacks ignore their arguments and answer a neutral value.
intptr_t AnswerZero() {
    return 0;
}
intptr_t AnswerOne() {
    return 1;
}
intptr_t AnswerMinusOne() {
    return -1;
}
intptr_t AnswerWhite() {
    return 0xFFFFFF;
}

template <size_t N>
constexpr std::array<HostCallback, N>
Callbacks(std::initializer_list<std::pair<size_t, HostCallback>> special) {
    std::array<HostCallback, N> entries{};
    entries.fill(&AnswerZero);
    for (const auto &[slot, callback] : special)
        entries[slot] = callback;
    return entries;
}

// A callback with real arguments in a slot of the untyped tables.
template <typename Function> HostCallback AsHostCallback(Function *function) {
    return reinterpret_cast<HostCallback>(reinterpret_cast<void (*)()>(function));
}

int InvalidateFastRect(void *, QWidget *window, const RECT *rect) {
    if (!window)
        return 0;
    if (rect)
        window->update(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
    else
        window->update();
    return 1;
}

int InvalidateFastRgn(void *, QWidget *window, const QRegion *region) {
    if (!window)
        return 0;
    if (region)
        window->update(*region);
    else
        window->update();
    return 1;
}

int ErrorMessageBox(KV_HOSTERROROUT *, QWidget *owner, const char *text, const char *caption, const char *,
                    uint32_t) {
    HostSiteShell *shell = SiteState().shell;
    return shell ? shell->ErrorMessageBox(owner, QString::fromUtf8(text ? text : ""),
                                          QString::fromUtf8(caption ? caption : ""))
                 : 0;
}

void GetSBSourceValues(KV_HOSTERROROUT *, int32_t *first, int32_t *second) {
    if (first)
        *first = 0;
    if (second)
        *second = 0;
}

int RegisterSBSource(KV_HOSTSTATUSBAR *, intptr_t, intptr_t, int) {
    return 0;
}
int SetSBMessage(KV_HOSTSTATUSBAR *, int, const char *) {
    return 0;
}
int DeleteSBMessage(KV_HOSTSTATUSBAR *, int, int) {
    return 0;
}
int UnregisterSBSource(KV_HOSTSTATUSBAR *, int) {
    return 0;
}
int FlushStatusBarBuffer(KV_HOSTSTATUSBAR *) {
    return 0;
}

intptr_t NoWindowMenu(KV_HOSTWINMENU *) {
    return 0;
}

void *GetImageObj(KV_HOSTDOCUMENT *, QWidget *) {
    return nullptr;
}
int AddRefObj(KV_HOSTDOCUMENT *, void *) {
    return 1;
}
int ReleaseObj(KV_HOSTDOCUMENT *, void *) {
    return 0;
}

// Slots 3 to 36 of the document interface: 17 the layer count, 22 the active layer, 33 a new
// layer.
constexpr KV_HOSTDOCUMENT_TABLE MakeDocumentTable() {
    KV_HOSTDOCUMENT_TABLE table{&GetImageObj, &AddRefObj, &ReleaseObj, {}};
    for (auto &slot : table.Others)
        slot = &AnswerZero;
    table.Others[17 - 3] = &AnswerOne;
    table.Others[22 - 3] = &AnswerMinusOne;
    table.Others[33 - 3] = &AnswerMinusOne;
    return table;
}

constexpr auto kDialogsSlots = Callbacks<kHostDialogsCallbacks>({{15, &AnswerWhite}});
constexpr auto kSelHandlerSlots = Callbacks<kHostSelHandlerCallbacks>({{6, &AnswerMinusOne}});
const auto kImageWndSlots = Callbacks<kHostImageWndCallbacks>({
    {9, AsHostCallback(&InvalidateFastRect)},
    {10, AsHostCallback(&InvalidateFastRgn)},
});

constexpr KV_HOSTERROROUT_TABLE kErrorOutTable{&ErrorMessageBox, &GetSBSourceValues};
constexpr KV_HOSTSTATUSBAR_TABLE kStatusBarTable{&RegisterSBSource, &SetSBMessage, &DeleteSBMessage,
                                                 &UnregisterSBSource, &FlushStatusBarBuffer};
constexpr KV_HOSTWINMENU_TABLE kWinMenuTable{&NoWindowMenu, &NoWindowMenu, &NoWindowMenu};
constexpr KV_HOSTDOCUMENT_TABLE kDocumentTable = MakeDocumentTable();

template <typename Table, size_t N> const Table *AsTable(const std::array<HostCallback, N> &entries) {
    return reinterpret_cast<const Table *>(entries.data());
}

// The dialogs and selection-handler objects carry a flag after the interface record.
template <typename Interface> struct FlaggedInterface {
    Interface iface;
    uint32_t flag;
};

struct HostObjects {
    KV_HOSTAPP app{&HostAppTable(), Version(13)};
    FlaggedInterface<KV_HOSTDIALOGS> dialogs{
        {AsTable<KV_HOSTDIALOGS_TABLE>(kDialogsSlots), Version(kHostDialogsCallbacks)}, 0};
    FlaggedInterface<KV_HOSTSELHANDLER> selHandler{
        {AsTable<KV_HOSTSELHANDLER_TABLE>(kSelHandlerSlots), Version(kHostSelHandlerCallbacks)}, 0};
    KV_HOSTSTATUSBAR statusBar{&kStatusBarTable, Version(5)};
    KV_HOSTIMAGEWND imageWnd{AsTable<KV_HOSTIMAGEWND_TABLE>(kImageWndSlots), Version(kHostImageWndCallbacks)};
    KV_HOSTDOCUMENT document{&kDocumentTable, Version(37)};
    KV_HOSTERROROUT errorOut{&kErrorOutTable, Version(2)};
    KV_HOSTWINMENU winMenu{&kWinMenuTable, Version(3)};
    KV_HOSTSERVICES services{&HostServicesTable(), Version(16)};
};

HostObjects &Objects() {
    static HostObjects objects;
    return objects;
}

} // namespace

int ShowPlainErrorBox(QWidget *owner, const QString &text, const QString &caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.exec();
    return IDOK;
}

QString HostToolCachePath() {
    QString folder = platform::UserCacheFolder();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/LACEWYN4.DDT");
}

void SetSiteCachePath(KV_SITE &site, const QString &path) {
    const QByteArray bytes = path.toUtf8();
    std::memset(site.cachePath, 0, sizeof site.cachePath);
    if (bytes.size() < static_cast<qsizetype>(sizeof site.cachePath))
        std::memcpy(site.cachePath, bytes.constData(), static_cast<size_t>(bytes.size()));
}

KV_SITE &HostSite() {
    static KV_SITE site{};
    return site;
}

uint32_t &HostDialogsFlag() {
    return Objects().dialogs.flag;
}

uint32_t &HostSelHandlerFlag() {
    return Objects().selHandler.flag;
}

int InitHostSite(AppContext &app, HostSiteShell &shell) {
    KV_SITE &site = HostSite();
    std::memset(&site, 0, sizeof site);
    SetSiteCachePath(site, HostToolCachePath());
    site.version = 1;
    HostObjects &objects = Objects();
    site.app = &objects.app;
    site.dialogs = &objects.dialogs.iface;
    site.selHandler = &objects.selHandler.iface;
    site.statusBar = &objects.statusBar;
    site.imageWnd = &objects.imageWnd;
    site.document = &objects.document;
    site.errorOut = &objects.errorOut;
    site.winMenu = &objects.winMenu;
    site.services = &objects.services;
    SiteState() = {&app, &shell, {}};
    return VXInitSitePrivateData(&site);
}

void FreeHostSite() {
    VXFreeSitePrivateData(&HostSite());
    HostDialogsFlag() = 0;
    HostSelHandlerFlag() = 0;
}

} // namespace lacewyn
