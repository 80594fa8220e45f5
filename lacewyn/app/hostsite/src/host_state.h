#pragma once
// The program and shell the site's callbacks serve, set by InitHostSite.
#include <QString>

namespace lacewyn {

class AppContext;
class HostSiteShell;

struct HostSiteState {
    AppContext *app = nullptr;
    HostSiteShell *shell = nullptr;
    QString progressText;
};

HostSiteState &SiteState();

} // namespace lacewyn
