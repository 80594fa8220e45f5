/*
 * Builds the site record handed to the host API. Each interface object pairs a callback table with
 * a version word; tables with many slots are first filled with neutral answers, then a few slots
 * get functions or values of their own. InitHostSite links the objects into the record and sets
 * SiteState before it calls the API, and FreeHostSite undoes the registration. Record and objects
 * are single statics, so the pointers in the site stay valid between the two calls.
 */
#include <lacewyn/hostsite/host_site.h>

#include "host_services.h"
#include "host_state.h"

#include <lacewyn/appcontext.h>
#include <platform/folders/user_folders.h>

#include <QMessageBox>
#include <QRegion>
#include <QWidget>

#include <cstring>
#include <utility>

namespace lacewyn {
namespace {

// The callback count goes in the upper 16 bits and 1 in the lower: Version(13) is 0xD0001.
constexpr uint32_t Version(int callbacks) {
    return (static_cast<uint32_t>(callbacks) << 16) | 1;
}

// Unsupported callbacks ignore their arguments and answer a neutral value of their own type.
template <typename Callback> struct Answer;
// The specialisation takes a slot's function pointer type apart, so every stub has exactly the
// signature of its slot and no function pointer is cast.
template <typename Result, typename... Args> struct Answer<Result (*)(Args...)> {
    static Result Zero(Args...) { return Result{}; }
    template <intptr_t value> static Result Value(Args...) { return static_cast<Result>(value); }
};
// Only table and name are used; the other parameters are there because the slot lists pass five
// arguments for each slot.
#define LW_ZERO_SLOT(table, name, result, params, args) table.name = &Answer<decltype(table.name)>::Zero;

int InvalidateFastRect(KV_HOSTIMAGEWND *, QWidget *window, const RECT *rect) {
    if (!window)
        return 0;
    // RECT leaves out its right and bottom edges while QRect's corners are inclusive, hence the -
    // 1: left 10 and right 20 cover pixels 10 to 19, a width of 10.
    if (rect)
        window->update(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
    else
        window->update();
    return 1;
}

int InvalidateFastRgn(KV_HOSTIMAGEWND *, QWidget *window, const void *untypedRegion) {
    if (!window)
        return 0;
    // The cast is unchecked, so the caller's pointer must be to a QRegion; null repaints the whole
    // window.
    if (const auto *region = static_cast<const QRegion *>(untypedRegion))
        window->update(*region);
    else
        window->update();
    return 1;
}

int ErrorMessageBox(KV_HOSTERROROUT *, QWidget *owner, const char *text, const char *caption, const char *,
                    uint32_t) {
    HostSiteShell *shell = SiteState().shell;
    // The last two arguments are ignored and null texts become empty ones. Without a shell no box
    // appears and the answer is 0.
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
    // GetImageObj hands out no object, so there is nothing to count and both reference calls give
    // fixed answers.
    return 1;
}
int ReleaseObj(KV_HOSTDOCUMENT *, void *) {
    return 0;
}

KV_HOSTDOCUMENT_TABLE MakeDocumentTable() {
    KV_HOSTDOCUMENT_TABLE table{};
    // The list has to run before the assignments below, because it writes the neutral stub into
    // the slots it names and would overwrite them.
    KV_HOSTDOCUMENT_SLOTS(LW_ZERO_SLOT, LW_ZERO_SLOT, table)
    table.GetImageObj = &GetImageObj;
    table.AddRefObj = &AddRefObj;
    table.ReleaseObj = &ReleaseObj;
    table.GetNumberOfLayers = &Answer<decltype(table.GetNumberOfLayers)>::Value<1>;
    table.GetActiveLayer = &Answer<decltype(table.GetActiveLayer)>::Value<-1>;
    table.CreateNewLayer = &Answer<decltype(table.CreateNewLayer)>::Value<-1>;
    return table;
}

KV_HOSTDIALOGS_TABLE MakeDialogsTable() {
    KV_HOSTDIALOGS_TABLE table{};
    KV_HOSTDIALOGS_SLOTS(LW_ZERO_SLOT, LW_ZERO_SLOT, table)
    table.PickUpColor = &Answer<decltype(table.PickUpColor)>::Value<0xFFFFFF>;
    return table;
}

KV_HOSTSELHANDLER_TABLE MakeSelHandlerTable() {
    KV_HOSTSELHANDLER_TABLE table{};
    KV_HOSTSELHANDLER_SLOTS(LW_ZERO_SLOT, LW_ZERO_SLOT, table)
    table.GetFrgType = &Answer<decltype(table.GetFrgType)>::Value<-1>;
    return table;
}

KV_HOSTIMAGEWND_TABLE MakeImageWndTable() {
    KV_HOSTIMAGEWND_TABLE table{};
    KV_HOSTIMAGEWND_SLOTS(LW_ZERO_SLOT, LW_ZERO_SLOT, table)
    table.InvalidateFastRect = &InvalidateFastRect;
    table.InvalidateFastRgn = &InvalidateFastRgn;
    return table;
}
#undef LW_ZERO_SLOT

// These three tables are filled by functions that are not constexpr, so they may be set up only
// during static initialisation. HostObjects stores just their addresses.
const KV_HOSTDIALOGS_TABLE kDialogsTable = MakeDialogsTable();
const KV_HOSTSELHANDLER_TABLE kSelHandlerTable = MakeSelHandlerTable();
const KV_HOSTIMAGEWND_TABLE kImageWndTable = MakeImageWndTable();

constexpr KV_HOSTERROROUT_TABLE kErrorOutTable{&ErrorMessageBox, &GetSBSourceValues};
constexpr KV_HOSTSTATUSBAR_TABLE kStatusBarTable{&RegisterSBSource, &SetSBMessage, &DeleteSBMessage,
                                                 &UnregisterSBSource, &FlushStatusBarBuffer};
constexpr KV_HOSTWINMENU_TABLE kWinMenuTable{&NoWindowMenu, &NoWindowMenu, &NoWindowMenu};
const KV_HOSTDOCUMENT_TABLE kDocumentTable = MakeDocumentTable();

// The dialogs and selection-handler objects carry a flag after the interface record.
template <typename Interface> struct FlaggedInterface {
    // Stays first, so the pointer the site receives is also the address of the whole object, with
    // the flag at a fixed offset behind the record.
    Interface iface;
    uint32_t flag;
};

// Every version word must state the number of slots in its table; for example, the error table has
// two entries and Version(2). A callback added to a table needs its count changed here or in the
// header's constants.
struct HostObjects {
    KV_HOSTAPP app{&HostAppTable(), Version(13)};
    FlaggedInterface<KV_HOSTDIALOGS> dialogs{{&kDialogsTable, Version(kHostDialogsCallbacks)}, 0};
    FlaggedInterface<KV_HOSTSELHANDLER> selHandler{{&kSelHandlerTable, Version(kHostSelHandlerCallbacks)}, 0};
    KV_HOSTSTATUSBAR statusBar{&kStatusBarTable, Version(5)};
    KV_HOSTIMAGEWND imageWnd{&kImageWndTable, Version(kHostImageWndCallbacks)};
    KV_HOSTDOCUMENT document{&kDocumentTable, Version(37)};
    KV_HOSTERROROUT errorOut{&kErrorOutTable, Version(2)};
    KV_HOSTWINMENU winMenu{&kWinMenuTable, Version(3)};
    KV_HOSTSERVICES services{&HostServicesTable(), Version(16)};
};

HostObjects &Objects() {
    // Created on first use, so the flag accessors also work before InitHostSite has run.
    static HostObjects objects;
    return objects;
}

} // namespace

int ShowPlainErrorBox(QWidget *owner, const QString &text, const QString &caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.exec();
    // The answer is fixed, so closing the box with Esc counts as OK too.
    return IDOK;
}

QString HostToolCachePath() {
    // Never a shared folder: another user could plant the cache there.
    const QString folder = platform::UserCacheFolder();
    // Without the test, a missing folder would yield "/LACEWYN4.DDT", a file in the root of the
    // file system.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/LACEWYN4.DDT");
}

void SetSiteCachePath(KV_SITE &site, const QString &path) {
    const QByteArray bytes = path.toUtf8();
    std::memset(site.cachePath, 0, sizeof site.cachePath);
    // The strict comparison keeps at least one zero byte from the memset as terminator. A longer
    // path is not shortened, since a cut path would name a different file.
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
    // Has to come before the cache path is set, which lies in the same record and would be wiped.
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
    // Set before the call below, so a callback made from within it already finds the application
    // and shell. The progress text starts empty again.
    SiteState() = {&app, &shell, {}};
    const int answer = VXInitSitePrivateData(&site);
    // A failed start leaves the application's tool site as it was.
    if (answer)
        app.SetToolSite(&site);
    return answer;
}

void FreeHostSite() {
    // The tool site is cleared only if it is this record; a different one stays in place.
    if (AppContext *app = SiteState().app; app && app->ToolSite() == &HostSite())
        app->SetToolSite(nullptr);
    VXFreeSitePrivateData(&HostSite());
    // The flags live in static objects and InitHostSite does not reset them, so values left here
    // would carry over into the next set-up.
    HostDialogsFlag() = 0;
    HostSelHandlerFlag() = 0;
}

} // namespace lacewyn
