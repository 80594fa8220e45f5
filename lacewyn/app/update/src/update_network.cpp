// The update check's requests and connection state, answered by the network module loaded at the
// first check.
#include <lacewyn/update/update_checker.h>
#include <lacewyn/update/update_network_module.h>

#include <lacewyn/shellutil/side_module.h>

namespace lacewyn {
namespace {

SideModule &UpdateNetworkModule() {
    static SideModule module(kUpdateNetworkModule);
    return module;
}

} // namespace

std::optional<QString> FetchUpdateReply(const FetchRequest &request, const std::atomic<bool> &abort) {
    // An unusable address makes no request, so it needs no network either.
    if (!UpdateAddressUrl(request.server).isValid())
        return std::nullopt;
    auto *fetch = UpdateNetworkModule().Get<FetchUpdateReplyFunction>(kFetchUpdateReplySymbol);
    std::optional<QString> reply;
    if (fetch)
        fetch(request, abort, reply);
    return reply;
}

bool SystemReportsConnection() {
    auto *connected =
        UpdateNetworkModule().Get<SystemReportsConnectionFunction>(kSystemReportsConnectionSymbol);
    return !connected || connected();
}

} // namespace lacewyn
