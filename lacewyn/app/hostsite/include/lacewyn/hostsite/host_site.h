#pragma once
// The site the program hands to the host API: the program's name and windows, fast
// invalidation, a plain error box, progress and profile services for tool plug-ins, and
// neutral answers to everything an image editor would offer beyond that.
#include <kvapi.h>

#include <QString>

class QWidget;

namespace lacewyn {

class AppContext;

// What the site needs of the running shell; the main frame implements it.
class HostSiteShell {
public:
    virtual ~HostSiteShell() = default;
    virtual QWidget *MainWindow() const = 0;
    // The application's progress display: code -1 opens it with text, -2 closes it, otherwise
    // done of total; answers true when the user cancelled.
    virtual bool ProgressDisplay(long long code, long long total, const QString &text) = 0;
    // A plain box with text, caption and an OK button only, whatever the look; answers the
    // box's result (ShowPlainErrorBox).
    virtual int ErrorMessageBox(QWidget *owner, const QString &text, const QString &caption) = 0;
};

// An icon-less OK-only message box; answers IDOK.
int ShowPlainErrorBox(QWidget *owner, const QString &text, const QString &caption);

// The registration cache file in the per-user cache folder; empty (no cache) without one.
QString HostToolCachePath();
// Copies path as UTF-8 into the site's cache field; too long for it leaves the field empty,
// and the host API runs without a cache.
void SetSiteCachePath(KV_SITE &site, const QString &path);

// Fills the program's site record (zeroed first) and lets the host API build its private
// part; answers that result, 0 when start-up must end. On success the site becomes app's tool
// site. app and shell must outlive the site.
int InitHostSite(AppContext &app, HostSiteShell &shell);
// Frees the host API's part, clears the application's tool site and the dialog and selection
// flags; harmless when the site was never set up.
void FreeHostSite();
// The program's site record.
KV_SITE &HostSite();

// The flags of the dialogs and selection-handler objects, which FreeHostSite clears.
uint32_t &HostDialogsFlag();
uint32_t &HostSelHandlerFlag();

// Callback counts of the interfaces whose version words carry them.
inline constexpr int kHostDialogsCallbacks = 27;
inline constexpr int kHostSelHandlerCallbacks = 30;
inline constexpr int kHostImageWndCallbacks = 17;

} // namespace lacewyn
