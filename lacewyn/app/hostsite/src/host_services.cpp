/*
 * Supplies the callbacks of two host API interfaces, application and services, as two constant
 * function tables. The callbacks share one record, reached through SiteState and filled by
 * InitHostSite, which holds the application, the shell and the current progress text; those that
 * need the application or shell check for null first. Texts go out through CopyTerminated into the
 * caller's buffer. Settings are written to the program's profile and read from there first, then
 * from the INI file.
 */
#include "host_services.h"

#include "host_state.h"
#include "host_text.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/hostsite/host_site.h>
#include <platform/ini/ini_file.h>
#include <platform/module/module.h>

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <climits>
#include <cstdlib>

namespace lacewyn {
namespace {

constexpr int kHostNameString = 102;

// The store addresses a setting as section/key, so section "Brush" and key "Size" give
// "Brush/Size". Lookup and removal both build the path here, so they address the same entry.
QString ProfilePath(const char *section, const char *key) {
    return QString::fromUtf8(section) + u'/' + QString::fromUtf8(key);
}

// A tool's setting as the program's profile holds it, else none.
std::optional<QString> ProfileValue(const char *section, const char *key) {
    AppContext *app = SiteState().app;
    if (!app)
        return std::nullopt;
    // The raw store is asked first because only it tells a missing key from one that holds an
    // empty text; just the missing one lets the caller go on to the INI file.
    const QVariant value = app->Settings().Store().value(ProfilePath(section, key));
    if (!value.isValid())
        return std::nullopt;
    return app->Settings().GetProfileString(QString::fromUtf8(section), QString::fromUtf8(key));
}

std::filesystem::path IniPath() {
    AppContext *app = SiteState().app;
    return app ? std::filesystem::path(app->Folders().ini.toStdString()) : std::filesystem::path();
}

// Leading blanks, a sign and digits, as the private-profile reads take a number.
int ReadProfileNumber(const QString &text) {
    // Reading stops at the first character that is no digit, so "12px" gives 12 and "abc" gives 0.
    // The clamp turns 3000000000 into INT_MAX instead of letting the cast wrap it.
    const long long value = std::strtoll(text.toUtf8().constData(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int GetHostName(KV_HOSTAPP *, char *buffer, int size) {
    const QString name = SiteState().app ? SiteState().app->LoadString(kHostNameString) : QString();
    const int copied = CopyTerminated(name.toUtf8(), buffer, size);
    // The count includes the terminator: a name of 8 bytes answers 9 and an empty one 1, so 0 is
    // left to mean that the buffer was unusable.
    return copied < 0 ? 0 : copied + 1;
}

void *GetInstance(KV_HOSTAPP *) {
    return platform::ProgramModule();
}

QWidget *GetMainWnd(KV_HOSTAPP *) {
    return SiteState().shell ? SiteState().shell->MainWindow() : nullptr;
}

QWidget *GetActiveOLEFrameWnd(KV_HOSTAPP *self) {
    // Qt answers null when none of the program's own windows is active; the main window then
    // stands in.
    QWidget *active = QApplication::activeWindow();
    return active ? active : GetMainWnd(self);
}

QWidget *NoWindow(KV_HOSTAPP *) {
    return nullptr;
}

int IsImageWnd(KV_HOSTAPP *, QWidget *) {
    return 0;
}

int IsBackupCreatingAllowed(KV_HOSTAPP *) {
    return 1;
}

// The program's help pages lie in a folder beside it; tools name a page by its help id.
QString HelpFolder() {
    AppContext *app = SiteState().app;
    // The parts are joined without a separator, so the program folder has to end in a slash.
    return app ? app->Folders().program + QStringLiteral("help/") : QString();
}

int GetHelpPath(KV_HOSTAPP *, char *buffer, int size) {
    return CopyTerminated(HelpFolder().toUtf8(), buffer, size) < 0 ? 0 : 1;
}

// Nonzero only when the contents page is there to be shown.
int GetCntHelpPath(KV_HOSTAPP *, char *buffer, int size) {
    const QString contents = HelpFolder() + QStringLiteral("index.html");
    // Without an application the folder is empty and contents would be the bare "index.html",
    // looked up in the working directory; the first test rules that out.
    if (HelpFolder().isEmpty() || !QFileInfo(contents).isFile())
        return 0;
    return CopyTerminated(contents.toUtf8(), buffer, size) < 0 ? 0 : 1;
}

// The tool's string of stringId holds the help id of its page.
int CallStandardHelp(KV_HOSTAPP *, void *module, int stringId) {
    AppContext *app = SiteState().app;
    char topic[32] = {};
    if (!app || !module || platform::LoadString(module, stringId, topic, sizeof topic) == 0)
        return 0;
    // The whole trimmed text must be a number: " 129 " gives 129, "129a" is refused. A failed
    // conversion also yields 0, so only the flag keeps such a text from asking for page 0.
    bool number = false;
    const int helpId = QByteArray(topic).trimmed().toInt(&number);
    if (!number)
        return 0;
    app->ShowHelp(helpId);
    return 1;
}

int GetMonitorGamma(KV_HOSTAPP *, intptr_t, intptr_t, intptr_t) {
    return 0;
}

int WantMouseInput(KV_HOSTAPP *, int) {
    return 0;
}

int OpenProgressIndicator1(KV_HOSTSERVICES *, const char *text) {
    HostSiteState &state = SiteState();
    // Kept because the later progress calls bring no text of their own, yet ProgressDisplay takes
    // it each time.
    state.progressText = QString::fromUtf8(text ? text : "");
    if (state.shell)
        state.shell->ProgressDisplay(-1, 0, state.progressText);
    return 1;
}

int ProcessAbortProc(KV_HOSTSERVICES *, intptr_t, intptr_t position, intptr_t range) {
    HostSiteState &state = SiteState();
    // Answers 1 when the user cancelled. Positions must not be negative, since ProgressDisplay
    // takes -1 and -2 as its codes for opening and closing.
    return state.shell && state.shell->ProgressDisplay(position, range, state.progressText) ? 1 : 0;
}

int CloseProgressIndicator(KV_HOSTSERVICES *, intptr_t) {
    HostSiteState &state = SiteState();
    if (state.shell)
        state.shell->ProgressDisplay(-2, 0, state.progressText);
    return 0;
}

int NothingWithValue(KV_HOSTSERVICES *, intptr_t) {
    return 0;
}

int Nothing(KV_HOSTSERVICES *) {
    return 0;
}

// Reads look in the program's profile first, where tools' own writes go, then in the INI file
// beside the program, where the tool list and the tools' shipped settings live.
int GetProfileInt(KV_HOSTSERVICES *, const char *section, const char *key, int fallback) {
    if (!section || !key)
        return fallback;
    // A blank value in the profile gives the fallback at once and still hides the INI file: with
    // "" in the profile, 5 in the INI file and a fallback of 3, the answer is 3.
    if (const auto value = ProfileValue(section, key))
        return value->trimmed().isEmpty() ? fallback : ReadProfileNumber(*value);
    return platform::GetPrivateProfileInt(section, key, fallback, IniPath());
}

int GetProfileString(KV_HOSTSERVICES *, const char *section, const char *key, const char *fallback,
                     char *buffer, int size) {
    // Returning here keeps CopyTerminated's -1 from reaching the caller; the answer is the length
    // copied, without the terminator.
    if (!buffer || size <= 0)
        return 0;
    QByteArray text;
    if (!section || !key)
        text = fallback ? fallback : "";
    else if (const auto value = ProfileValue(section, key))
        text = value->toUtf8();
    else
        text = QByteArray::fromStdString(
            platform::GetPrivateProfileString(section, key, fallback ? fallback : "", IniPath()));
    return CopyTerminated(text, buffer, size);
}

int WriteProfileString(KV_HOSTSERVICES *, const char *section, const char *key, const char *text) {
    AppContext *app = SiteState().app;
    if (!app || !section || !key)
        return 0;
    // A null text removes the setting, so reads reach the INI file again. An empty text is stored
    // and goes on hiding the INI value.
    if (!text)
        app->Settings().Store().remove(ProfilePath(section, key));
    else
        app->Settings().WriteProfileString(QString::fromUtf8(section), QString::fromUtf8(key),
                                           QString::fromUtf8(text));
    return 1;
}

int WriteProfileInt(KV_HOSTSERVICES *self, const char *section, const char *key, int value) {
    return WriteProfileString(self, section, key, QByteArray::number(value).constData());
}

int TabletGetPressure(KV_HOSTSERVICES *, intptr_t, intptr_t) {
    return 255;
}

int NoColour(KV_HOSTSERVICES *, COLORREF *) {
    // The caller's colour is left untouched, so it holds nothing new after this answer.
    return -1;
}

int SetColour(KV_HOSTSERVICES *, COLORREF) {
    return 0;
}

} // namespace

HostSiteState &SiteState() {
    // Built on first use, so it does not depend on the order in which source files initialise
    // their statics.
    static HostSiteState state;
    return state;
}

const KV_HOSTAPP_TABLE &HostAppTable() {
    // The entries are matched to slots by position alone, so their order must follow the table
    // type. There are 13, the count InitHostSite's application object states in its version word.
    static constexpr KV_HOSTAPP_TABLE table{
        &GetHostName, &GetInstance,      &GetMainWnd,      &GetActiveOLEFrameWnd,
        &NoWindow,    &NoWindow,         &IsImageWnd,      &IsBackupCreatingAllowed,
        &GetHelpPath, &CallStandardHelp, &GetMonitorGamma, &WantMouseInput,
        &GetCntHelpPath,
    };
    return table;
}

const KV_HOSTSERVICES_TABLE &HostServicesTable() {
    // Positional as well, with 16 entries to match the version word of the services object.
    // Functions such as Nothing and NoColour fill several slots of the same signature.
    static constexpr KV_HOSTSERVICES_TABLE table{
        &OpenProgressIndicator1,
        &ProcessAbortProc,
        &CloseProgressIndicator,
        &NothingWithValue,
        &GetProfileInt,
        &GetProfileString,
        &WriteProfileInt,
        &WriteProfileString,
        &Nothing,
        &TabletGetPressure,
        &Nothing,
        &NoColour,
        &NoColour,
        &SetColour,
        &SetColour,
        &Nothing,
    };
    return table;
}

} // namespace lacewyn
